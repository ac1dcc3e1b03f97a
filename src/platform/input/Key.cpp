/*
 * Translates between Key values and their script names in both directions. The name table is
 * indexed by the enum's numeric value, so it must list one name per key in the order of Key; a
 * missing entry would leave a null pointer at the end. Lookup by text tries that table, then the
 * aliases, then single digits.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace {

// clang-format off
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> names = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Space", "Return", "Escape", "Backspace", "Tab",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash",
    "Home", "End", "PageUp", "PageDown", "Insert", "Delete", "KeypadEnter",
};
// clang-format on

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Alias {
    const char* name;
    Key key;
};
// Read by FromName alone, so the mapping is one-way: "Enter" gives Key::Return, whose Name is
// "Return".
constexpr Alias aliases[] = {
    {"Enter", Key::Return},     {"Esc", Key::Escape},          {"Shift", Key::LeftShift},
    {"Ctrl", Key::LeftControl}, {"Control", Key::LeftControl}, {"Alt", Key::LeftAlt},
    {"LeftArrow", Key::Left},   {"RightArrow", Key::Right},    {"UpArrow", Key::Up},
    {"DownArrow", Key::Down},
};

} // namespace

namespace Keys {

const char* Name(Key key) {
    auto i = static_cast<size_t>(key);
    // Key::Count and values outside the enum read as "None" instead of running past the table.
    return i < names.size() ? names[i] : "None";
}

Key FromName(std::string_view name) {
    for (size_t i = 1; i < names.size(); ++i)
        if (SameText(name, names[i])) return static_cast<Key>(i);
    for (const Alias& a : aliases)
        if (SameText(name, a.name)) return a.key;
    // '7' gives Num0 + 7, which is Num7; this needs Num0 to Num9 to stay consecutive in Key.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
    return Key::None;
}

} // namespace Keys
