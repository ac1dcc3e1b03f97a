/*
 * Plays one short motion on a transform by sampling a curve at elapsed time over duration. Play
 * notes the resting pose, shows the first frame and registers with the AnimationSystem; Advance
 * then adds time until progress reaches 1, and Finish restores the resting pose and raises
 * `finished`.
 */
#include "platform/anim/Tween.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

PR_DESCRIBE(Tween) {
    type.Operation("Play", &Tween::Play);
    type.Operation("Animate", &Tween::Play);
}

namespace {
constexpr float Pi = 3.14159265358979f;

float EaseOutCubic(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// Ends at 1 after passing it by about a tenth.
float EaseOutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
} // namespace

void Tween::Play() {
    if (!IsActiveAndEnabled()) return; // a hidden piece would be stuck at its first pose
    // A restart mid-way keeps the pose noted at the first start; reading the transform now would
    // make a half-swollen scale the resting one.
    if (!playing) {
        restPosition = transform->LocalPosition();
        restScale = transform->LocalScale();
    }
    playing = true;
    elapsed = 0;
    Apply(0);
    gameObject->GetEngine().System<AnimationSystem>().Add(this);
}

void Tween::Finish() {
    if (!playing) return;
    playing = false;
    Apply(1);
    finished.Invoke();
}

float Tween::Progress() const {
    if (!playing) return 1;
    // A duration of zero or less counts as complete, which avoids the division and ends the tween
    // on its first Advance.
    return duration > 0 ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
}

void Tween::Advance(float seconds) {
    if (!playing) return;
    elapsed += std::max(0.f, seconds);
    if (Progress() >= 1)
        Finish();
    else
        Apply(Progress());
}

void Tween::OnDisable() {
    Finish();
}

void Tween::Apply(float t) {
    switch (kind) {
    case Kind::Pulse:
        // With popScale 1.2 the factor runs from 1 through 1.2 at t = 0.5.
        transform->SetLocalScale(t >= 1 ? restScale : restScale * (1 + (popScale - 1) * std::sin(Pi * t)));
        break;
    case Kind::PopIn:
        transform->SetLocalScale(t >= 1 ? restScale : restScale * EaseOutBack(t));
        break;
    case Kind::SlideIn:
        transform->SetLocalPosition(t >= 1 ? restPosition : restPosition + slideFrom * (1 - EaseOutCubic(t)));
        break;
    case Kind::Custom:
        break;
    }
    if (onProgress) onProgress(kind == Kind::Custom ? EaseOutCubic(t) : t);
}
