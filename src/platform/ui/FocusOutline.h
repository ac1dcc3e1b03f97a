#pragma once
// A frame around a control that shows while the control has the keyboard and gamepad focus, so
// the player always sees which button Enter or A would press.

#include "platform/engine/GameObject.h"
#include "platform/engine/MathTypes.h"

class Selectable;

class FocusOutline : public Component {
    PR_COMPONENT(FocusOutline, Component)
public:
    Ref<Selectable> control;
    Ref<GameObject> frame;

    // Frames `control` (`size` big, in canvas units) in `colour` while it has the focus, and
    // brightens it then rather than dimming it.
    static FocusOutline* Add(Selectable* control, const Vector2& size, const Vector4& colour);

    bool Shown() const;

    void LateUpdate() override;
    void OnDisable() override;
};
