#pragma once
// The racing template's own camera: follows the player's vehicle from behind and above,
// smoothly, looking a little ahead of it.

#include "platform/engine/Engine.h"

class RaceCamera : public Component {
    PR_COMPONENT(RaceCamera, Component)
public:
    float distance = 6.5f;
    float height = 2.6f;
    float lookAhead = 6;
    float smoothing = 6; // per second
    Ref<GameObject> target; // none: the player's vehicle

    void LateUpdate() override;
};
