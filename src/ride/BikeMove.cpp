/*
 * Applies a push of 155 newtons to the referenced body on each Update, and reports a missing body
 * by object name.
 */
#include "ride/BikeMove.h"

#include "platform/log/Check.h"
#include "platform/physics/Rigidbody.h"

PR_DESCRIBE(BikeMove) {}

namespace {
constexpr float kPush = 155; // newtons
} // namespace

void BikeMove::Update() {
    Rigidbody* body = rb.Get();
    PR_REQUIRE(body, "BikeMove on '", gameObject->GetName(), "' has no rigid body to push");
    body->AddForce(transform->Forward() * kPush, ForceMode::Force);
}
