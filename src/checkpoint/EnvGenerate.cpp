/*
 * Animates a bike that rides by itself. Start records the pedals' rotations; each Update turns the
 * crank, writes those rotations back and only then moves the feet, so they land where the pedals
 * are in this frame.
 */
#include "checkpoint/EnvGenerate.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PR_DESCRIBE(EnvGenerate) {}

void EnvGenerate::Start() {
    if (leftPedal) leftPedalRotation = leftPedal->transform.Rotation();
    if (rightPedal) rightPedalRotation = rightPedal->transform.Rotation();
}

void EnvGenerate::Update() {
    float dt = Engine::Current().time.deltaTime;
    // Scaling by dt keeps the turn independent of frame rate: 450 per second, or 7.5 in a frame of
    // 1/60 second.
    if (pipe) pipe->transform.Rotate(Vector3(1, 0, 0), dt * 150.f * 3.f);
    if (leftPedal) leftPedal->transform.SetRotation(leftPedalRotation);
    if (rightPedal) rightPedal->transform.SetRotation(rightPedalRotation);
    if (leftFootIK && leftFootIKPedal)
        leftFootIK->transform.SetPosition(leftFootIKPedal->transform.Position());
    if (rightFootIK && rightFootIKPedal)
        rightFootIK->transform.SetPosition(rightFootIKPedal->transform.Position());
    if (Rigidbody* body = rb.Get())
        if (glm::length(body->Velocity()) < 40.f)
            body->AddForce(transform->Forward() * 50.f, ForceMode::Force);
}

void EnvGenerate::OnTriggerEnter(Collider& other) {
    if (!other.gameObject->CompareTag("PathMove")) return;
    // The trigger is only a marker; its parent is the piece that moves.
    if (Transform* piece = other.gameObject->transform.Parent())
        piece->Translate(Vector3(-1280, 0, 0), Transform::Space::Self);
}
