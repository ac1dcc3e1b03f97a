#pragma once
// The checkpoint ride's camera: it keeps its own height and sideways place and sits `zOffset`
// along the track from the player (negative: behind). Once `isFinished` is set it stops
// following and drifts forward on its own.

#include "platform/engine/GameObject.h"

class CameraFollow : public Component {
    PR_COMPONENT(CameraFollow, Component)
public:
    Ref<GameObject> target; // the object tagged "Player", found at start
    float zOffset = -14;
    bool isFinished = false;

    bool Started() const { return started; }

    void Start() override;
    void Update() override;

private:
    Routine FindTarget();
    bool started = false;
};
