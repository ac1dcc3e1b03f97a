/*
 * Counts the enter events a component receives, keeps details of the first collision, then passes
 * each event to the test's own handler.
 */
#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/Collider.h"

PR_DESCRIBE(ContactRecorder) {}

void ContactRecorder::OnTriggerEnter(Collider& other) {
    ++triggerEnters;
    triggerOthers.push_back(other.gameObject->GetName());
    if (onTriggerEnter) onTriggerEnter(other);
}

void ContactRecorder::OnCollisionEnter(const Collision& c) {
    if (collisionEnters++ == 0) {
        firstNormal = c.contacts.empty() ? Vector3(0.f) : c.contacts.front().normal;
        firstRelativeVelocity = c.relativeVelocity;
        firstOther = c.gameObject ? c.gameObject->GetName() : "";
        firstContactCount = c.ContactCount();
    }
    // Called last, so a handler already sees the updated count and first-contact data.
    if (onCollisionEnter) onCollisionEnter(c);
}
