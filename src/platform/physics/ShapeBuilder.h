#pragma once
// Collider outlines under their object's scale, and the Bullet shapes made from them.

#include "platform/physics/Collider.h"

#include <memory>

class btCollisionShape;

namespace PhysicsDetail {

// An outline in world units, about its own centre, along its object's axes.
struct ScaledOutline {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 halfExtents{0.5f}; // box
    float radius = 0.5f;       // sphere and capsule
    float halfSegment = 0.f;   // capsule: half the distance between its end centres
    int axis = 1;              // capsule
};

class ShapeBuilder {
public:
    static ScaledOutline Scale(const ColliderShape& shape, const Vector3& lossyScale);
    static float Volume(const ScaledOutline& outline);
    static std::unique_ptr<btCollisionShape> Create(const ScaledOutline& outline);
    // The world box around an outline whose centre sits at `center` with the object's axes
    // rotated by `rotation`.
    static Bounds WorldBounds(const ScaledOutline& outline, const Vector3& center,
                              const Quaternion& rotation);
};

} // namespace PhysicsDetail
