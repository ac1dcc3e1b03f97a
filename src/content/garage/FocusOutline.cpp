/*
 * Each LateUpdate compares the UI's focused control with its own and switches the frame to match.
 */
#include "content/garage/FocusOutline.h"

#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

PR_DESCRIBE(FocusOutline) {
    type.Property("shown", &FocusOutline::Shown);
}

bool FocusOutline::Shown() const {
    GameObject* f = frame.Get();
    return f && f->ActiveSelf();
}

void FocusOutline::LateUpdate() {
    GameObject* f = frame.Get();
    if (!f) return;
    Selectable* focused = UiSystem::Get().Focused();
    // With nothing focused, the first test keeps an empty control reference from matching null.
    const bool shown = focused && focused == control.Get();
    if (f->ActiveSelf() != shown) f->SetActive(shown);
}

void FocusOutline::OnDisable() {
    if (GameObject* f = frame.Get()) f->SetActive(false);
}
