#pragma once
// Base of the controls the player presses: buttons, toggles, sliders. A control reacts only
// while it is interactable and enabled on an active object; its target graphic is tinted for
// the state it is in (normal, highlighted by the mouse or the keyboard focus, pressed,
// disabled). The interface system hands it presses, drags, clicks and focus moves.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/MathTypes.h"
#include "platform/ui/Graphic.h"

struct ColorBlock {
    Vector4 normal{1.f};
    Vector4 highlighted{0.96f, 0.96f, 0.96f, 1.f};
    Vector4 pressed{0.78f, 0.78f, 0.78f, 1.f};
    Vector4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
    PR_COMPONENT(Selectable, Component)
public:
    bool interactable = true;
    // Reachable by keyboard and gamepad focus (ride controls on the screen turn it off).
    bool navigable = true;
    ColorBlock colors;
    // Where a focus move from this control goes, when set and that control can take the focus;
    // otherwise the nearest control in that direction. The control itself keeps the focus.
    struct Neighbours {
        Ref<Selectable> up, down, left, right;
    } neighbours;
    // Tinted by state; the graphic on the same object unless set.
    Ref<Graphic> targetGraphic;

    // A finger or the mouse went down on the control, or let go of it.
    Event<> onPointerDown;
    Event<> onPointerUp;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    bool IsPressed() const { return pressCount > 0; }
    void SetInteractable(bool value) { interactable = value; }

    void Awake() override;
    void OnDisable() override;

    // Called by the interface system.
    void BeginPress(const Vector2& screen);
    void EndPress();
    virtual void Drag(const Vector2& screen) {}
    // A press and release on the control.
    virtual void Click() {}
    // Enter or the gamepad's A while the control has the focus.
    virtual void Submit() { Click(); }
    // A focus move while this control has the focus; true when the control uses it (a
    // horizontal slider takes left and right).
    virtual bool Move(const Vector2& direction) { return false; }
    // Brings the graphics in line with the state (tint, check mark, slider fill).
    virtual void UpdateVisuals(bool highlighted);

protected:
    virtual void PressStarted(const Vector2& screen) {}

private:
    int pressCount = 0;
};
