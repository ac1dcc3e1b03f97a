/*
 * Merges on-screen flags, keyboard and gamepad into one value per control, computed afresh at each
 * query. Buttons write the flags through SetOnScreen; the readers return neutral values while the
 * component is inactive, and still honour the flags when no Input system exists. Throttle, Brake
 * and Wheelie take the first source that is pressed, whereas Steer adds its sources up.
 */
#include "platform/bike/RideControls.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

PR_DESCRIBE(RideControls) {
    type.Property("throttle", &RideControls::Throttle);
    type.Property("steer", &RideControls::Steer);
    type.Property("wheelie", &RideControls::Wheelie);
}

namespace {
const Input* FindInput() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSystem<Input>() : nullptr;
}
float Stick(float value) {
    // Hides the drift of a resting stick. Values outside the dead zone are not rescaled: 0.14
    // reads as 0, 0.15 stays 0.15.
    return std::abs(value) < 0.15f ? 0.f : value;
}
} // namespace

void RideControls::SetOnScreen(Control control, bool pressed) {
    auto i = static_cast<size_t>(control);
    // The array has Count entries, so passing Count itself or a value beyond it is ignored.
    if (i < onScreen.size()) onScreen[i] = pressed;
}

bool RideControls::OnScreen(Control control) const {
    auto i = static_cast<size_t>(control);
    return i < onScreen.size() && onScreen[i];
}

bool RideControls::OnScreenLive(Control control) const {
    GameObject* parent = controlsParent.Get();
    // The stored flag is only masked here, not cleared. With no parent set, the flags count as
    // they are.
    if (parent && !parent->ActiveInHierarchy()) return false;
    return OnScreen(control);
}

void RideControls::OnDisable() {
    onScreen.fill(false);
}

float RideControls::Throttle() const {
    if (!IsActiveAndEnabled()) return 0.f;
    if (OnScreenLive(Control::Throttle)) return 1.f;
    const Input* in = FindInput();
    if (!in) return 0.f;
    if (in->GetKey(Key::Up) || in->GetKey(Key::W)) return 1.f;
    return std::clamp(in->GetGamepadAxis(GamepadAxis::RightTrigger), 0.f, 1.f);
}

float RideControls::Brake() const {
    if (!IsActiveAndEnabled()) return 0.f;
    if (OnScreenLive(Control::Brake)) return 1.f;
    const Input* in = FindInput();
    if (!in) return 0.f;
    if (in->GetKey(Key::Down) || in->GetKey(Key::S)) return 1.f;
    return std::clamp(in->GetGamepadAxis(GamepadAxis::LeftTrigger), 0.f, 1.f);
}

float RideControls::Steer() const {
    if (!IsActiveAndEnabled()) return 0.f;
    float steer = (OnScreenLive(Control::Right) ? 1.f : 0.f) - (OnScreenLive(Control::Left) ? 1.f : 0.f);
    if (const Input* in = FindInput()) {
        if (in->GetKey(Key::Left) || in->GetKey(Key::A)) steer -= 1;
        if (in->GetKey(Key::Right) || in->GetKey(Key::D)) steer += 1;
        steer += Stick(in->GetGamepadAxis(GamepadAxis::LeftX));
    }
    // Opposite inputs cancel out, and agreeing ones could exceed the range: D plus a stick at 0.5
    // sums to 1.5 and is cut to 1.
    return std::clamp(steer, -1.f, 1.f);
}

bool RideControls::Wheelie() const {
    if (!IsActiveAndEnabled()) return false;
    if (OnScreenLive(Control::Wheelie)) return true;
    const Input* in = FindInput();
    return in && (in->GetKey(Key::Space) || in->GetGamepadButton(GamepadButton::A));
}
