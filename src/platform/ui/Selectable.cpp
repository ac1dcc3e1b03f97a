/*
 * Counts the presses held on a control, reports them through events, and shows the resulting state
 * as a tint on the target graphic. Awake registers the control with UiSystem.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

PR_DESCRIBE(Selectable) {
    type.Operation("SetInteractable", &Selectable::SetInteractable);
    type.Property("interactable", &Selectable::interactable);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    gameObject->GetEngine().System<UiSystem>().Register(this);
}

void Selectable::OnDisable() {
    // However many presses are held, they end with a single onPointerUp. The count is cleared
    // first, so the callback already sees the control as released.
    if (pressCount > 0) {
        pressCount = 0;
        GuardCallback(this, "onPointerUp", [&] { onPointerUp.Invoke(); });
    }
    if (Graphic* g = targetGraphic.Get()) g->tint = Vector4(1.f);
}

void Selectable::BeginPress(const Vector2& screen) {
    ++pressCount;
    GuardCallback(this, "onPointerDown", [&] { onPointerDown.Invoke(); });
    PressStarted(screen);
}

void Selectable::EndPress() {
    // A release arriving after OnDisable cleared the count is ignored, so the count cannot go
    // negative.
    if (pressCount == 0) return;
    --pressCount;
    GuardCallback(this, "onPointerUp", [&] { onPointerUp.Invoke(); });
}

void Selectable::UpdateVisuals(bool highlighted) {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // The order sets the priority: disabled hides pressed, and pressed hides highlighted.
    if (!IsInteractable())
        g->tint = colors.disabled;
    else if (IsPressed())
        g->tint = colors.pressed;
    else if (highlighted)
        g->tint = colors.highlighted;
    else
        g->tint = colors.normal;
}
