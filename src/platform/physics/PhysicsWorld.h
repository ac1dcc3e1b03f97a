#pragma once
// The physics world of one engine, on Bullet. Reach it with engine.System<PhysicsWorld>();
// colliders and rigid bodies register themselves when they are enabled.
//
// Each fixed step: the world catches up with the components (new, changed and removed colliders
// and bodies, changed layers, transforms moved by the game), records the bodies' velocities,
// advances Bullet by one step of dt, writes the dynamic bodies' placements back to their
// transforms, and only then hands out the step's events: trigger enter / stay / exit and
// collision enter / stay / exit, in the order of the colliders' creation, to every component on
// the collider's object and on its body's object (disabled components included). A pair of
// colliders is reported once per step; a trigger pair needs a body on one side, a collision
// pair a body that is not kinematic. Sleeping pairs get no stay events. A collider that leaves
// the world while touching something ends its pairs at once with exit events (sent after the
// event pass when it happens during one).

#include "platform/engine/MathTypes.h"
#include "platform/engine/SystemRegistry.h"
#include "platform/physics/RaycastHit.h"

#include <memory>
#include <vector>

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void PhysicsStep(float dt) override;

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // See Physics.h. These bring the world up to date with the transforms first.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask);

    // Catches up with the components (done by every step and query).
    void Sync();

    // Called by the components themselves.
    void Register(Collider& collider);
    // Without exit events when the collider is being torn down and cannot be shown to others.
    void Unregister(Collider& collider, bool sendExits = true);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    size_t ColliderCount() const;
    size_t BodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
