/*
 * Turns the button's press and release events into the held state of one ride control. Both events
 * run the same Refresh, which reads the button's current state instead of relying on which event
 * came.
 */
#include "ride/RideInputButton.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Selectable.h"

PR_DESCRIBE(RideInputButton) {}

void RideInputButton::Awake() {
    ride = &gameObject->GetEngine().System<RideInput>();
    Selectable* s = GetComponent<Selectable>();
    if (!s) {
        Log::Error("RideInputButton on '", gameObject->GetName(), "' needs a button on the same object");
        return;
    }
    s->navigable = false; // riding with the arrows must not move a focus onto it
    selectable = s;
    pointerDown = s->onPointerDown.Connect([this] { Refresh(); });
    pointerUp = s->onPointerUp.Connect([this] { Refresh(); });
}

void RideInputButton::Refresh() {
    Selectable* s = selectable.Get();
    if (ride) ride->SetOnScreen(control, s && s->IsPressed() && IsActiveAndEnabled());
}

// Releases the control explicitly, since a button disabled while held might otherwise leave it
// pressed.
void RideInputButton::OnDisable() {
    if (ride) ride->SetOnScreen(control, false);
}
