#pragma once
// Buttons and axes of a game controller, laid out like the common console pad.

// clang-format off
enum class GamepadButton {
    A, B, X, Y,
    Back, Guide, Start,
    LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
// clang-format on

// Sticks read -1..1 (y down is positive, as the pad reports it); triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
