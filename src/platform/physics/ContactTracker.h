#pragma once
// Remembers which collider pairs touched after the last step and turns what Bullet's contact
// manifolds show after this one into enter, stay and exit events, in pair order.

#include "platform/physics/PhysicsEvent.h"

#include <cstdint>
#include <vector>

class btDispatcher;

namespace PhysicsDetail {

struct ColliderEntry;

class ContactTracker {
public:
    void Collect(btDispatcher& dispatcher, std::vector<PhysicsEvent>& events);
    // The collider leaves the world: its pairs end now.
    void Forget(const Collider& collider, std::vector<PhysicsEvent>& events);
    // The colliders this one touched after the last step.
    void Partners(const Collider& collider, std::vector<Collider*>& out) const;
    size_t PairCount() const { return active.size(); }

private:
    struct Sample {
        int64_t a = 0, b = 0; // instance ids, a < b
        int order = 0;
        ColliderEntry* entryA = nullptr;
        ColliderEntry* entryB = nullptr;
        ContactSample contact;
    };
    struct Pair {
        int64_t a = 0, b = 0;
        Ref<Collider> colliderA, colliderB;
        bool trigger = false;
        Vector3 velocityA{0.f}, velocityB{0.f};
    };
    static void Emit(std::vector<PhysicsEvent>& events, const Pair& pair, int phase);

    std::vector<Sample> samples;
    std::vector<Pair> active; // sorted by (a, b)
    std::vector<Pair> next;
};

} // namespace PhysicsDetail
