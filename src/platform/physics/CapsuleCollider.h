#pragma once
// A capsule along one axis of its object (`direction` 0 x, 1 y, 2 z); `height` counts both
// rounded ends and is never less than twice the radius.

#include "platform/physics/Collider.h"

class CapsuleCollider final : public Collider {
    PR_COMPONENT(CapsuleCollider, Collider)
public:
    Vector3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    ColliderShape Shape() const override;
};
