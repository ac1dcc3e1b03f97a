#pragma once
// A car of the checkpoint ride's traffic. Once `active` is set it drives straight along its own
// forward axis at `speed`, pushing its rigid body; a disabled component (a car the rider hit)
// leaves the body to physics. A kinematic body (frozen traffic) is not pushed.

#include "platform/engine/GameObject.h"

class Rigidbody;

class TrafficVehicle : public Component {
    PR_COMPONENT(TrafficVehicle, Component)
public:
    bool active = false;
    float speed = 8; // m/s

    void Start() override;
    void FixedUpdate() override;

private:
    Ref<Rigidbody> rigid;
};
