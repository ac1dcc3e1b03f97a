#pragma once
// The racing template's own camera: follows the player's vehicle from behind and above,
// smoothly, looking a little ahead of it.

#include "platform/engine/GameObject.h"

class RaceCamera : public Component {
    PR_COMPONENT(RaceCamera, Component)
public:
    float distance = 4.6f;
    float height = 2.0f;
    float lookAhead = 5;
    float smoothing = 6;    // per second
    Ref<GameObject> target; // none: the player's vehicle

    void LateUpdate() override;
};
