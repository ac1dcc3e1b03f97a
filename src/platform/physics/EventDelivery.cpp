/*
 * Passes physics events to the components concerned, one event at a time and both sides in turn.
 * For each side it gathers the active components on the collider's object and on its body's
 * object, then calls them through Notify. Callbacks may destroy things or cause more events, so
 * receivers are held by Ref and events sent during a delivery wait in a queue. The gathering
 * buffers are shared members, which works because deliveries do not nest.
 */
#include "platform/physics/EventDelivery.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <type_traits>

namespace PhysicsDetail {

namespace {

// Runs one callback on each gathered receiver still alive, for as long as the other collider is.
template <typename Arg>
void Notify(const std::vector<Ref<Component>>& receivers, Collider& other, const char* what,
            void (Component::*callback)(Arg), std::type_identity_t<Arg> arg) {
    Ref<Collider> otherAlive(&other);
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        // Checked before each call, since the previous callback may have destroyed the next
        // receiver or the other collider.
        if (!c || !otherAlive) continue;
        GuardCallback(c, what, [&] { (c->*callback)(arg); });
    }
}

} // namespace

void EventDelivery::Send(std::vector<PhysicsEvent>& events) {
    // A callback led back here. Its events are queued, because delivering them now would overwrite
    // `receivers` while the outer call is still going through it.
    if (delivering) {
        for (auto& e : events)
            waiting.push_back(std::move(e));
        events.clear();
        return;
    }
    delivering = true;
    for (const PhysicsEvent& e : events)
        Deliver(e);
    events.clear();
    while (!waiting.empty()) {
        // The batch is taken out of `waiting` first, so callbacks can add to the queue during the
        // loop; the outer loop repeats until nothing more arrives.
        std::vector<PhysicsEvent> batch = std::move(waiting);
        waiting.clear();
        for (const PhysicsEvent& e : batch)
            Deliver(e);
    }
    delivering = false;
}

void EventDelivery::Deliver(const PhysicsEvent& e) {
    switch (e.kind) {
    case PhysicsEventKind::TriggerEnter:
    case PhysicsEventKind::TriggerStay:
    case PhysicsEventKind::TriggerExit:
        // Each side hears about the other; a callback may remove either before the second call.
        if (e.a && e.b) SendTrigger(e.kind, *e.a, *e.b);
        if (e.a && e.b) SendTrigger(e.kind, *e.b, *e.a);
        break;
    default:
        // The refs are tested again for the second side, because a callback of the first may have
        // destroyed a collider.
        if (e.a && e.b) SendCollision(e.kind, e, true);
        if (e.a && e.b) SendCollision(e.kind, e, false);
        break;
    }
}

void EventDelivery::SendTrigger(PhysicsEventKind kind, Collider& self, Collider& other) {
    GatherReceivers(self);
    switch (kind) {
    case PhysicsEventKind::TriggerEnter:
        return Notify<Collider&>(receivers, other, "OnTriggerEnter", &Component::OnTriggerEnter, other);
    case PhysicsEventKind::TriggerStay:
        return Notify<Collider&>(receivers, other, "OnTriggerStay", &Component::OnTriggerStay, other);
    default:
        return Notify<Collider&>(receivers, other, "OnTriggerExit", &Component::OnTriggerExit, other);
    }
}

// Builds the record as one side sees it. Both colliders must be alive, which Deliver checks before
// each call.
void EventDelivery::SendCollision(PhysicsEventKind kind, const PhysicsEvent& e, bool sideA) {
    Collider* self = sideA ? e.a.Get() : e.b.Get();
    Collider* other = sideA ? e.b.Get() : e.a.Get();
    Collision collision;
    collision.collider = other;
    collision.gameObject = other->gameObject;
    // Looked up at delivery, so it is the body the collider has now, which may differ from the one
    // at the time of contact.
    collision.rigidbody = other->AttachedRigidbody();
    collision.transform = collision.rigidbody ? collision.rigidbody->transform : other->transform;
    // With A at rest and B moving at (0,-5,0), A is told (0,-5,0) and B is told (0,5,0).
    collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision.contacts.reserve(e.contacts.size());
    for (const ContactSample& s : e.contacts) {
        ContactPoint& p = collision.contacts.emplace_back();
        p.point = s.point;
        // Stored normals point toward side A, so B gets them reversed.
        p.normal = sideA ? s.normal : -s.normal;
        p.separation = s.separation;
        p.thisCollider = self;
        p.otherCollider = other;
        // Two points with normal (0,1,0) and impulses 2 and 3 add up to (0,5,0) for A and (0,-5,0)
        // for B. Without points, as in an exit, the sum stays zero.
        collision.impulse += p.normal * s.impulse;
    }
    GatherReceivers(*self);
    using Call = const Collision&;
    switch (kind) {
    case PhysicsEventKind::CollisionEnter:
        return Notify<Call>(receivers, *other, "OnCollisionEnter", &Component::OnCollisionEnter, collision);
    case PhysicsEventKind::CollisionStay:
        return Notify<Call>(receivers, *other, "OnCollisionStay", &Component::OnCollisionStay, collision);
    default:
        return Notify<Call>(receivers, *other, "OnCollisionExit", &Component::OnCollisionExit, collision);
    }
}

void EventDelivery::GatherReceivers(Collider& self) {
    receivers.clear();
    AddReceivers(self.gameObject);
    Rigidbody* body = self.AttachedRigidbody();
    // A collider on the body's own object is skipped here, or its components would be called
    // twice.
    if (body && body->gameObject != self.gameObject) AddReceivers(body->gameObject);
}

void EventDelivery::AddReceivers(GameObject* object) {
    // Tested for each side just before its calls, so an object switched off by an earlier callback
    // hears nothing, exits included.
    if (!object || object->IsDestroyPending() || !object->ActiveInHierarchy()) return;
    found.clear();
    object->GetComponents<Component>(found);
    for (Component* c : found)
        receivers.emplace_back(c);
}

} // namespace PhysicsDetail
