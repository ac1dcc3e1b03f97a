#pragma once
// Gives a menu its first focus: when the menu shows, its `first` control takes the keyboard and
// gamepad focus; when it hides, the control that had the focus before it gets it back if that
// control can still be pressed (a panel opened over a menu hands the focus back on closing).

#include "platform/engine/GameObject.h"

class Selectable;

class MenuFocus : public Component {
    PR_COMPONENT(MenuFocus, Component)
public:
    Ref<Selectable> first;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Selectable> previous;
};
