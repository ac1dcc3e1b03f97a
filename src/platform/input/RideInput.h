#pragma once
// The rider's controls as the vehicle reads them every step: throttle and brake (0..1), steer
// (-1 left .. 1 right), nitro and pause. Where they come from depends on the controller type,
// the control scheme the game hands over as a plain int:
//   0 keyboard and gamepad: Up/W or the right trigger throttle, Down/S/Space or the left
//     trigger (or X) brake, Left/A and Right/D, the d-pad or the left stick steer, LeftShift/N or
//     the right shoulder (or Y) fire nitro;
//   1 on-screen buttons: the game's ride buttons on the screen press the controls (SetOnScreen);
//   2 tilt-like steering: the pointer's distance from the screen centre steers, the on-screen
//     buttons give throttle, brake and nitro.
// Pause (Escape, P, the gamepad's Start, or the on-screen pause control) works with every type.
// Values are read from the current input state, so they are fresh whenever they are asked for.

#include "platform/engine/SystemRegistry.h"

#include <array>

class Engine;
class Input;

class RideInput : public EngineSystem {
public:
    enum class Control { Throttle, Brake, Left, Right, Nitro, Pause, Count };
    enum ControllerType { KeyboardGamepad = 0, OnScreenButtons = 1, PointerSteering = 2 };

    RideInput();

    // The ride input of the running engine, created on first use.
    static RideInput& Get();

    // Unknown types are logged and read as keyboard and gamepad.
    void SetControllerType(int type);
    int GetControllerType() const { return controllerType; }

    float Throttle() const;
    float Brake() const;
    float Steer() const;
    bool Nitro() const;
    // True in the frame the pause control went down.
    bool PausePressed() const;

    // The hooks of the on-screen ride buttons: pressed while a finger or the mouse holds them.
    void SetOnScreen(Control control, bool pressed);
    bool OnScreen(Control control) const;
    void ReleaseOnScreen();

    // While false every control reads as released (the countdown, the results screen).
    bool enabled = true;
    // Stick travel that counts as rest.
    float stickDeadZone = 0.15f;
    // Pointer steering: the pointer this far from the centre (as a fraction of half the screen
    // width) steers fully; closer than the dead zone it does not steer.
    float pointerSteerRange = 0.5f;
    float pointerDeadZone = 0.05f;

private:
    const Input* FindInput() const;
    float KeyboardSteer(const Input& input) const;
    float PointerSteer(const Input& input) const;

    Engine* engine;
    int controllerType = KeyboardGamepad;
    std::array<bool, static_cast<size_t>(Control::Count)> onScreen{};
    bool pauseLatched = false;
    long pauseFrame = -1;
};
