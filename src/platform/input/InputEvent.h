#pragma once
// One change of device state, as the SDL pump or an injection delivers it to Input.

#include "platform/engine/MathTypes.h"
#include "platform/input/GamepadButton.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

#include <cstdint>

struct InputEvent {
    enum class Kind {
        Key,             // key, down
        PointerMove,     // position
        PointerButton,   // button, down (position when hasPosition)
        Touch,           // touchId (device finger id), position, phase
        GamepadButton,   // gamepadButton, down
        GamepadAxis,     // gamepadAxis, value
        GamepadPresence, // down = connected
        ReleaseAll,      // every key and button lets go (the window lost focus)
        Focus            // down = the window has the keyboard focus again, up = it lost it
    };
    Kind kind = Kind::Key;
    Key key = Key::None;
    int button = 0;
    bool down = false;
    bool hasPosition = false;
    Vector2 position{0.f};
    int64_t touchId = 0;
    TouchPhase phase = TouchPhase::Began;
    GamepadButton gamepadButton = GamepadButton::A;
    GamepadAxis gamepadAxis = GamepadAxis::LeftX;
    float value = 0;
    bool fromTouch = false; // pointer events made from the first finger
};
