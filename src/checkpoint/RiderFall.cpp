/*
 * Moves progress between 0 (rest) and 1 (fallen) and works out the pose from it. Start must
 * capture the rest pose before Update may act. Each pose is computed afresh from that rest pose,
 * so rounding errors do not build up.
 */
#include "checkpoint/RiderFall.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

#include <algorithm>

PR_DESCRIBE(RiderFall) {
    type.Property("progress", &RiderFall::Progress);
    type.Property("down", &RiderFall::IsDown);
}

void RiderFall::Start() {
    if (!animator) animator = GetComponent<Animator>();
    restPosition = transform->LocalPosition();
    restRotation = transform->LocalRotation();
    captured = true;
}

void RiderFall::Update() {
    Animator* a = animator.Get();
    if (!a || !captured) return;
    const bool dead = a->GetBool("Dead");
    float dt = Engine::Current().time.deltaTime;
    float before = progress;
    // A time of zero or less jumps straight to the end instead of dividing by it. With 0.6
    // seconds, a frame of 0.06 adds 0.1.
    if (dead)
        progress = fallTime > 0 ? std::min(1.f, progress + dt / fallTime) : 1.f;
    else
        progress = riseTime > 0 ? std::max(0.f, progress - dt / riseTime) : 0.f;
    if (progress != before) Pose(progress, dead);
}

// At t 0.5 a fall is a quarter done and a climb half done.
void RiderFall::Pose(float t, bool falling) {
    // Going down it gathers speed (a fall); coming back up it eases in and out (a climb).
    float eased = falling ? t * t : t * t * (3 - 2 * t);
    Quaternion turn = Math::Slerp(Math::Identity(), Math::Euler(fallenEuler), eased);
    transform->SetLocalPosition(pivot + turn * (restPosition - pivot) + fallenOffset * eased);
    transform->SetLocalRotation(turn * restRotation);
}
