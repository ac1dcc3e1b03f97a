#pragma once
// A box: `center` and `size` in the object's own space (scaled by the object's scale).

#include "platform/physics/Collider.h"

class BoxCollider final : public Collider {
    PR_COMPONENT(BoxCollider, Collider)
public:
    Vector3 center{0.f};
    Vector3 size{1.f};

    ColliderShape Shape() const override;
};
