#pragma once
// Pushes a rigid body forward (along this object's forward direction) with a steady force,
// once per frame, so the push grows with the frame rate. Rolls a bike through a cut scene.

#include "platform/engine/Engine.h"

class Rigidbody;

class BikeMove : public Component {
    PR_COMPONENT(BikeMove, Component)
public:
    Ref<Rigidbody> rb;

    void Update() override;
};
