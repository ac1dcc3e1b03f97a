#pragma once
// A frame around a control that shows while the control has the keyboard and gamepad focus, so
// the player always sees which button Enter or A would press.

#include "platform/engine/GameObject.h"

class Selectable;

class FocusOutline : public Component {
    PR_COMPONENT(FocusOutline, Component)
public:
    Ref<Selectable> control;
    Ref<GameObject> frame;

    bool Shown() const;

    void LateUpdate() override;
    void OnDisable() override;
};
