#pragma once
// Turns its object about its own z axis by `rotationSpeed` degrees every frame (a step per
// frame, not per second: 0.1 is 6 degrees a second at 60 frames a second).

#include "platform/engine/GameObject.h"

class RotatingUI : public Component {
    PR_COMPONENT(RotatingUI, Component)
public:
    float rotationSpeed = 0.1f;

    void Update() override;
};
