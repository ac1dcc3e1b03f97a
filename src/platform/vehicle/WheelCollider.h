#pragma once
// A wheel of the vehicle-physics package: its radius and suspension travel, and whether it
// touches the ground this step. The controller feels the ground through its wheels.

#include "platform/engine/GameObject.h"

class WheelCollider : public Component {
    PR_COMPONENT(WheelCollider, Component)
public:
    float radius = 0.33f;
    float suspensionDistance = 0.2f;

    // Filled by the controller every physics step.
    bool isGrounded = false;
    Vector3 groundPoint{0.f};
    Vector3 groundNormal{0, 1, 0};
};
