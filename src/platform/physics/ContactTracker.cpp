/*
 * Turns Bullet's contact points into one event per collider pair by comparing two sorted lists.
 * Collect gathers the touching points as samples, sorts them by pair, and walks the groups
 * alongside `active`, the pairs of the previous call. Pairs found only in the old list end, pairs
 * found only in the new one begin, and the new list then becomes `active`. Forget ends a
 * collider's pairs between steps, and both lists must stay sorted for the walk to work.
 */
#include "platform/physics/ContactTracker.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsEntries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace PhysicsDetail {

namespace {

// Bullet keeps points a little apart from touching; closer than this counts as touching. A point
// that took an impulse counts too (the solver can stop a body just before it touches).
constexpr float kTouchDistance = 0.01f;

// The values pick the column in Emit's table, so their order must match it.
enum Phase { Enter, Stay, Exit };

bool IsDynamic(const BodyEntry* b) {
    return b && !b->applied.isKinematic;
}
// A kinematic body counts as awake even when Bullet has put it to sleep; a missing body does not.
bool IsAwake(const BodyEntry* b) {
    return b && (b->applied.isKinematic || (b->native && b->native->isActive()));
}
Vector3 VelocityOf(const BodyEntry* b) {
    return b ? b->stepVelocity : Vector3(0.f);
}

} // namespace

// For an exit the pair is the stored one, so the velocities are those of the last step in which it
// was seen.
void ContactTracker::Emit(std::vector<PhysicsEvent>& events, const Pair& pair, int phase) {
    static constexpr PhysicsEventKind kinds[2][3] = {
        {PhysicsEventKind::CollisionEnter, PhysicsEventKind::CollisionStay, PhysicsEventKind::CollisionExit},
        {PhysicsEventKind::TriggerEnter, PhysicsEventKind::TriggerStay, PhysicsEventKind::TriggerExit}};
    PhysicsEvent& e = events.emplace_back();
    e.kind = kinds[pair.trigger ? 1 : 0][phase];
    e.a = pair.colliderA;
    e.b = pair.colliderB;
    e.velocityA = pair.velocityA;
    e.velocityB = pair.velocityB;
}

void ContactTracker::Collect(btDispatcher& dispatcher, std::vector<PhysicsEvent>& events) {
    samples.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // At a distance of 0.02 a point is dropped if its impulse is 0 and kept if it is
            // positive; at 0.005 it is kept either way.
            if (p.getDistance() > kTouchDistance && p.getAppliedImpulse() <= 0) continue;
            ColliderEntry* e0 = ResolveCollider(m->getBody0(), p.m_index0);
            ColliderEntry* e1 = ResolveCollider(m->getBody1(), p.m_index1);
            if (!e0 || !e1 || e0 == e1 || !e0->collider || !e1->collider) continue;
            Sample s;
            s.order = static_cast<int>(samples.size());
            s.contact.point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            s.contact.normal = FromBullet(p.m_normalWorldOnB); // points toward body 0
            s.contact.separation = p.getDistance();
            s.contact.impulse = p.getAppliedImpulse();
            // Bullet may report a pair in either order. The lower id becomes side a, and the
            // normal is flipped with the swap so that it still points toward side a.
            if (e0->collider->GetInstanceId() > e1->collider->GetInstanceId()) {
                std::swap(e0, e1);
                s.contact.normal = -s.contact.normal;
            }
            s.a = e0->collider->GetInstanceId();
            s.b = e1->collider->GetInstanceId();
            s.entryA = e0;
            s.entryB = e1;
            samples.push_back(s);
        }
    }
    // Brings the points of one pair together, even from several manifolds. `order` breaks ties
    // because std::sort alone does not keep equal elements in their order.
    std::sort(samples.begin(), samples.end(), [](const Sample& x, const Sample& y) {
        if (x.a != y.a) return x.a < y.a;
        if (x.b != y.b) return x.b < y.b;
        return x.order < y.order;
    });

    next.clear();
    size_t old = 0;
    auto before = [](const Pair& p, int64_t a, int64_t b) { return p.a < a || (p.a == a && p.b < b); };
    for (size_t i = 0; i < samples.size();) {
        size_t end = i;
        while (end < samples.size() && samples[end].a == samples[i].a && samples[end].b == samples[i].b)
            ++end;
        const Sample& first = samples[i];
        const BodyEntry* bodyA = first.entryA->body;
        const BodyEntry* bodyB = first.entryB->body;
        Pair pair;
        pair.a = first.a;
        pair.b = first.b;
        pair.trigger = first.entryA->appliedTrigger || first.entryB->appliedTrigger;
        // A trigger needs a body on one side; a contact needs one that physics moves.
        bool counts = pair.trigger ? (bodyA || bodyB) : (IsDynamic(bodyA) || IsDynamic(bodyB));
        // Colliders of one body do not report each other. A pair refused here is not put in
        // `next`, so if it was active it gets an exit.
        if (counts && bodyA != bodyB) {
            pair.colliderA = first.entryA->collider;
            pair.colliderB = first.entryB->collider;
            pair.velocityA = VelocityOf(bodyA);
            pair.velocityB = VelocityOf(bodyB);
            // Old pairs that sort before this one were not seen again. With (1,2) and (1,5) active
            // and (1,5) the first pair now, (1,2) exits here.
            while (old < active.size() && before(active[old], pair.a, pair.b))
                Emit(events, active[old++], Exit);
            int phase = Enter;
            if (old < active.size() && active[old].a == pair.a && active[old].b == pair.b) {
                const Pair& was = active[old++];
                // A pair that switched between contact and trigger ends as its old kind and enters
                // as the new one.
                if (was.trigger != pair.trigger)
                    Emit(events, was, Exit);
                else
                    phase = (IsAwake(bodyA) || IsAwake(bodyB)) ? Stay : -1;
            }
            if (phase >= 0) {
                Emit(events, pair, phase);
                // Trigger events carry no points. The event just emitted is the last one, so the
                // points go to back().
                if (!pair.trigger)
                    for (size_t k = i; k < end; ++k)
                        events.back().contacts.push_back(samples[k].contact);
            }
            next.push_back(pair);
        }
        i = end;
    }
    // What remains sorts after the last pair that counted, so it has ended too.
    while (old < active.size())
        Emit(events, active[old++], Exit);
    std::swap(active, next);
}

void ContactTracker::Partners(const Collider& collider, std::vector<Collider*>& out) const {
    int64_t id = collider.GetInstanceId();
    for (const Pair& p : active) {
        // Get gives null for a collider that is gone, and such a partner is left out.
        Collider* other = p.a == id ? p.colliderB.Get() : p.b == id ? p.colliderA.Get() : nullptr;
        if (other) out.push_back(other);
    }
}

void ContactTracker::Forget(const Collider& collider, std::vector<PhysicsEvent>& events) {
    int64_t id = collider.GetInstanceId();
    // The exits are sent before the pairs are erased, and erasing them keeps the next Collect from
    // ending them a second time. Erasing preserves the order of the rest.
    for (const Pair& p : active)
        if (p.a == id || p.b == id) Emit(events, p, Exit);
    std::erase_if(active, [&](const Pair& p) { return p.a == id || p.b == id; });
}

} // namespace PhysicsDetail
