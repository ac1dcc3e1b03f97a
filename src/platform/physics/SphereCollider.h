#pragma once
// A ball. Under an uneven scale the largest scale factor sizes the radius.

#include "platform/physics/Collider.h"

class SphereCollider final : public Collider {
    PR_COMPONENT(SphereCollider, Collider)
public:
    Vector3 center{0.f};
    float radius = 0.5f;

    ColliderShape Shape() const override;
};
