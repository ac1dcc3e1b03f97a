/*
 * Turns pointer events on a Selectable into a held flag in RideControls. Awake finds both and
 * connects the events; either event runs Refresh, which reads the button's current state instead
 * of assuming it from the event.
 */
#include "platform/bike/RideControlButton.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Selectable.h"

PR_DESCRIBE(RideControlButton) {}

void RideControlButton::Awake() {
    if (!controls) controls = gameObject->GetEngine().FindObjectOfType<RideControls>(true);
    Selectable* s = GetComponent<Selectable>();
    if (!s) {
        Log::Error("RideControlButton on '", gameObject->GetName(), "' needs a button on the same object");
        return;
    }
    s->navigable = false; // riding with the arrows must not move a focus onto it
    selectable = s;
    pointerDown = s->onPointerDown.Connect([this] { Refresh(); });
    pointerUp = s->onPointerUp.Connect([this] { Refresh(); });
}

void RideControlButton::Refresh() {
    Selectable* s = selectable.Get();
    if (RideControls* c = controls.Get())
        c->SetOnScreen(control, s && s->IsPressed() && IsActiveAndEnabled());
}

void RideControlButton::OnDisable() {
    // Without this, a control held at the moment of disabling could stay pressed in RideControls.
    if (RideControls* c = controls.Get()) c->SetOnScreen(control, false);
}
