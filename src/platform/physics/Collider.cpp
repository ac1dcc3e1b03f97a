/*
 * Enters a collider into the physics world when it is enabled and takes it out when it is disabled
 * or destroyed. `world` and `entry` tell whether it is registered, and the queries below also work
 * when it is not.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeBuilder.h"

PR_DESCRIBE(Collider) {}

Collider::~Collider() {
    // Normally gone already (the engine disables components before destroying them).
    if (world) world->Unregister(*this, false);
}

void Collider::OnEnable() {
    gameObject->GetEngine().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (world) world->Unregister(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // A registered collider answers from its entry, which may lag behind a hierarchy change until
    // the world updates it.
    if (entry) return entry->body ? entry->body->rigidbody : nullptr;
    // Not in the world: the body it would join.
    for (const Transform* t = transform; t; t = t->Parent())
        for (const auto& c : t->gameObject->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->IsActiveAndEnabled())
                return body;
    return nullptr;
}

Bounds Collider::GetBounds() const {
    ColliderShape shape = Shape();
    auto outline = PhysicsDetail::ShapeBuilder::Scale(shape, transform->LossyScale());
    // The centre goes in unscaled because TransformPoint takes a point in the object's own space.
    return PhysicsDetail::ShapeBuilder::WorldBounds(outline, transform->TransformPoint(shape.center),
                                                    transform->Rotation());
}
