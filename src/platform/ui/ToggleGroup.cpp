/*
 * Tracks member toggles weakly and, when one reports that it turned on, switches the others off
 * through their normal setter, so their listeners hear it.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

#include <algorithm>

PR_DESCRIBE(ToggleGroup) {
    type.Operation("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

void ToggleGroup::Add(Toggle* toggle) {
    if (std::none_of(toggles.begin(), toggles.end(), [&](const Ref<Toggle>& t) { return t.Get() == toggle; }))
        toggles.emplace_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) {
    // Entries whose toggle has been destroyed are swept out here too.
    std::erase_if(toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::TurnedOn(Toggle* toggle) {
    auto copy = toggles; // turning others off may change the list
    for (const Ref<Toggle>& t : copy)
        if (t && t.Get() != toggle && t->IsOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& t : toggles)
        if (t && t->IsOn()) return t.Get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    // Listeners may add or remove members during the loop, so it runs over a copy. This works even
    // when allowSwitchOff is false, which only limits clicks.
    auto copy = toggles;
    for (const Ref<Toggle>& t : copy)
        if (t) t->SetIsOn(false);
}
