#pragma once
// The racing template's own camera: follows the player's vehicle from behind and above,
// smoothly, looking a little ahead of it. NextView cycles through its views (near, far, low).

#include "platform/engine/GameObject.h"

#include <vector>

class RaceCamera : public Component {
    PR_COMPONENT(RaceCamera, Component)
public:
    float distance = 4.6f;
    float height = 2.0f;
    float lookAhead = 5;
    float smoothing = 6;    // per second
    Ref<GameObject> target; // none: the player's vehicle
    struct View {
        float distance, height;
    };
    std::vector<View> views{{4.6f, 2.0f}, {7.5f, 3.2f}, {3.0f, 1.4f}};
    int view = 0;

    // Moves on to the next of `views` (the first after the last).
    void NextView();
    void LateUpdate() override;
};
