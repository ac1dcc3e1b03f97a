/*
 * Moves the focus into a menu on enable and back out on disable, remembering in between the
 * earlier focus and the controls it set aside.
 */
#include "content/garage/MenuFocus.h"

#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

PR_DESCRIBE(MenuFocus) {}

void MenuFocus::OnEnable() {
    UiSystem& ui = UiSystem::Get();
    if (GameObject* menu = covers.Get())
        for (Selectable* s : menu->GetComponentsInChildren<Selectable>(true))
            if (s->navigable) {
                // Only controls still navigable here are recorded, so one already out of the order
                // stays out after OnDisable.
                s->navigable = false;
                setAside.emplace_back(s);
            }
    previous = ui.Focused();
    if (Selectable* s = first.Get()) ui.SetFocus(s);
}

void MenuFocus::OnDisable() {
    // Refs are checked because a control may be gone by now.
    for (const Ref<Selectable>& s : setAside)
        if (Selectable* control = s.Get()) control->navigable = true;
    setAside.clear();
    UiSystem& ui = UiSystem::Get();
    Selectable* before = previous.Get();
    previous.Reset();
    Selectable* now = ui.Focused();
    // Only when the focus is still in this menu (or gone): a menu shown meanwhile keeps its own.
    const bool ours = !now || !now->IsInteractable() || now->transform->IsChildOf(transform);
    if (ours && before && before->IsInteractable()) ui.SetFocus(before);
}
