#pragma once
// Gives a menu its first focus: when the menu shows, its `first` control takes the keyboard and
// gamepad focus; when it hides, the control that had the focus before it gets it back if that
// control can still be pressed (a panel opened over a menu hands the focus back on closing).
// A panel shown over a menu (`covers`) keeps the focus to itself: the menu's controls leave the
// focus order while the panel is up, as the panel's backdrop keeps the pointer from them.

#include "platform/engine/GameObject.h"

#include <vector>

class Selectable;

class MenuFocus : public Component {
    PR_COMPONENT(MenuFocus, Component)
public:
    Ref<Selectable> first;
    Ref<GameObject> covers;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Selectable> previous;
    std::vector<Ref<Selectable>> setAside; // the covered menu's controls taken out of the order
};
