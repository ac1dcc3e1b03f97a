#pragma once
// Keyboard keys as the game and its automation scripts name them ("Space", "Left", "W", …).

#include <string>
#include <string_view>

// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Return, Escape, Backspace, Tab,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash,
    Home, End, PageUp, PageDown, Insert, Delete, KeypadEnter,
    Count
};
// clang-format on

namespace Keys {
// The script name of a key ("Space", "Left", "Num1"); "None" for Key::None.
const char* Name(Key key);
// Case-insensitive; also takes "Enter", "Esc", "Shift", "Ctrl", "Alt", and digits "0".."9".
// Key::None when the name is unknown.
Key FromName(std::string_view name);
} // namespace Keys
