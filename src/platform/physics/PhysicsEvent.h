#pragma once
// One trigger or contact event of a step, between colliders a and b (a created first).

#include "platform/engine/MathTypes.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"

#include <vector>

namespace PhysicsDetail {

enum class PhysicsEventKind {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit
};

struct ContactSample {
    Vector3 point{0.f};
    Vector3 normal{0.f}; // from b toward a
    float separation = 0;
    float impulse = 0;
};

struct PhysicsEvent {
    PhysicsEventKind kind = PhysicsEventKind::TriggerEnter;
    Ref<Collider> a;
    Ref<Collider> b;
    Vector3 velocityA{0.f}; // the bodies' velocities before the step
    Vector3 velocityB{0.f};
    std::vector<ContactSample> contacts;
};

} // namespace PhysicsDetail
