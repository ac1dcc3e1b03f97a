#pragma once
// Turns a pickup's look about the vertical axis, all pickups in step with the game clock. The
// look is a child of the pickup, so that the pickup's trigger never moves and costs the physics
// nothing while it spins.

#include "platform/engine/GameObject.h"

class PickupSpin : public Component {
    PR_COMPONENT(PickupSpin, Component)
public:
    Ref<GameObject> look;
    float degreesPerSecond = 180;

    void Update() override;
};
