#pragma once
// An endless flat ground: the plane through `center` (in the object's own space) facing the
// object's up, solid below. Bodies resting on it see one exact surface with no seams or far
// corners, which is what a long flat road needs. It is for static ground only: on an object
// moved by a rigid body it takes no part in the body's collisions (logged).

#include "platform/physics/Collider.h"

class PlaneCollider final : public Collider {
    PR_COMPONENT(PlaneCollider, Collider)
public:
    Vector3 center{0.f};

    ColliderShape Shape() const override;
};
