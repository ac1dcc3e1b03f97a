/*
 * Turns keyboard, gamepad, pointer and on-screen button state into throttle, brake, steer, nitro
 * and pause. Each reading looks up Input again, and all but pause pick their source by
 * controllerType. On-screen presses come from the array that SetOnScreen fills, so they work even
 * without an Input, while the other sources then read as released.
 */
#include "platform/input/RideInput.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace {
// Rescales the travel beyond the dead zone to 0..1 and keeps the sign, so the output grows from 0
// at the edge instead of jumping. With a zone of 0.15, an input of 0.575 gives 0.425 / 0.85 = 0.5.
// Returning early for a zone of 1 or more keeps the divisor above zero.
float RemoveDeadZone(float v, float deadZone) {
    float a = std::fabs(v);
    if (a <= deadZone || deadZone >= 1.f) return 0.f;
    return std::copysign((a - deadZone) / (1.f - deadZone), v);
}
} // namespace

RideInput::RideInput() : engine(Engine::CurrentOrNull()) {}

RideInput& RideInput::Get() {
    return Engine::Current().System<RideInput>();
}

const Input* RideInput::FindInput() const {
    return engine ? engine->FindSystem<Input>() : nullptr;
}

void RideInput::SetControllerType(int type) {
    if (type < KeyboardGamepad || type > PointerSteering) {
        Log::Error("ride input: unknown controller type ", type, "; using keyboard and gamepad");
        type = KeyboardGamepad;
    }
    controllerType = type;
}

void RideInput::SetOnScreen(Control control, bool pressed) {
    auto i = static_cast<size_t>(control);
    if (i >= onScreen.size()) return;
    // Only the change from up to down latches, so repeated calls while the button is held do not
    // pause again.
    if (control == Control::Pause && pressed && !onScreen[i]) {
        pauseLatched = true;
        pauseFrame = engine ? engine->time.frameCount : 0;
    }
    onScreen[i] = pressed;
}

bool RideInput::OnScreen(Control control) const {
    auto i = static_cast<size_t>(control);
    return i < onScreen.size() && onScreen[i];
}

// Leaves the pause latch alone: a pause pressed earlier in the same frame is still reported.
void RideInput::ReleaseOnScreen() {
    onScreen.fill(false);
}

float RideInput::Throttle() const {
    const Input* in = FindInput();
    if (!enabled) return 0.f;
    if (controllerType != KeyboardGamepad) return OnScreen(Control::Throttle) ? 1.f : 0.f;
    if (!in) return 0.f;
    if (in->GetKey(Key::Up) || in->GetKey(Key::W)) return 1.f;
    return in->GetGamepadAxis(GamepadAxis::RightTrigger);
}

float RideInput::Brake() const {
    const Input* in = FindInput();
    if (!enabled) return 0.f;
    if (controllerType != KeyboardGamepad) return OnScreen(Control::Brake) ? 1.f : 0.f;
    if (!in) return 0.f;
    if (in->GetKey(Key::Down) || in->GetKey(Key::S) || in->GetKey(Key::Space) ||
        in->GetGamepadButton(GamepadButton::X))
        return 1.f;
    return in->GetGamepadAxis(GamepadAxis::LeftTrigger);
}

float RideInput::KeyboardSteer(const Input& in) const {
    float steer = 0;
    // Opposite directions cancel out. Keys and stick add up, so the sum can reach 2 and needs the
    // clamp below.
    if (in.GetKey(Key::Left) || in.GetKey(Key::A) || in.GetGamepadButton(GamepadButton::DPadLeft)) steer -= 1;
    if (in.GetKey(Key::Right) || in.GetKey(Key::D) || in.GetGamepadButton(GamepadButton::DPadRight))
        steer += 1;
    steer += RemoveDeadZone(in.GetGamepadAxis(GamepadAxis::LeftX), stickDeadZone);
    return std::clamp(steer, -1.f, 1.f);
}

float RideInput::PointerSteer(const Input& in) const {
    // A mouse always has a position; a finger steers only while it is down.
    if (!in.PointerKnown() || (in.PointerIsTouch() && !in.GetMouseButton(0))) return 0.f;
    float half = static_cast<float>(Screen::Width()) * 0.5f;
    if (half <= 0 || pointerSteerRange <= 0) return 0.f;
    // With a width of 1000 and a range of 0.5, x = 625 gives an offset of 0.25 and a steer of 0.5
    // before the dead zone. The dead zone applies after the division by the range, so it is a
    // fraction of that range.
    float offset = (in.PointerPosition().x - half) / half;
    float steer = RemoveDeadZone(std::clamp(offset / pointerSteerRange, -1.f, 1.f), pointerDeadZone);
    return std::clamp(steer, -1.f, 1.f);
}

float RideInput::Steer() const {
    const Input* in = FindInput();
    if (!enabled) return 0.f;
    switch (controllerType) {
    case OnScreenButtons:
        return (OnScreen(Control::Right) ? 1.f : 0.f) - (OnScreen(Control::Left) ? 1.f : 0.f);
    case PointerSteering:
        return in ? PointerSteer(*in) : 0.f;
    default:
        return in ? KeyboardSteer(*in) : 0.f;
    }
}

bool RideInput::Nitro() const {
    const Input* in = FindInput();
    if (!enabled) return false;
    if (controllerType != KeyboardGamepad) return OnScreen(Control::Nitro);
    if (!in) return false;
    return in->GetKey(Key::LeftShift) || in->GetKey(Key::N) ||
           in->GetGamepadButton(GamepadButton::RightShoulder) || in->GetGamepadButton(GamepadButton::Y);
}

bool RideInput::PausePressed() const {
    // Pause is not silenced by `enabled`: the countdown can be paused too.
    long frame = engine ? engine->time.frameCount : 0;
    // The latch stays set after the first press; comparing frames is what limits the answer to the
    // frame of the press.
    if (pauseLatched && pauseFrame == frame) return true;
    const Input* in = FindInput();
    if (!in) return false;
    return in->GetKeyDown(Key::Escape) || in->GetKeyDown(Key::P) ||
           in->GetGamepadButtonDown(GamepadButton::Start);
}
