#pragma once
// Base of the box, sphere and capsule colliders. A collider belongs to the nearest rigid body on
// its object or above it; colliders without one are static. Solid colliders of one body move as
// one piece. A trigger collider does not push anything: it reports what enters, stays in and
// leaves it (to components on its object and on its body's object).
//
// Fields may be changed at any time; the physics world picks the change up at its next step
// (or at the next query). Switching the component or its object off removes it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicMaterial.h"

class PhysicsWorld;
class Rigidbody;

namespace PhysicsDetail {
struct ColliderEntry;
}

// The outline of a collider in its object's own space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Plane }; // a plane faces the object's up
    Kind kind = Kind::Box;
    Vector3 center{0.f};
    Vector3 size{1.f};   // box
    float radius = 0.5f; // sphere and capsule
    float height = 2.f;  // capsule, end to end
    int direction = 1;   // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
    PR_COMPONENT(Collider, Component)
public:
    ~Collider() override;

    bool isTrigger = false;
    PhysicMaterial material;

    virtual ColliderShape Shape() const = 0;

    // The body this collider moves with, or none for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // The world-space box around the collider as its transform places it now.
    Bounds GetBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    PhysicsDetail::ColliderEntry* entry = nullptr;
};
