/*
 * Holds an on/off state and passes each real change on in a fixed order: check mark, group, then
 * listeners. Both setters end in Set, and the group calls back into the other members to turn them
 * off.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/Engine.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiBinding.h"

PR_DESCRIBE(Toggle) {
    type.Operation("SetIsOn", &Toggle::SetIsOn);
    type.Property("isOn", &Toggle::IsOn);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    // Setting the same value again stops here, so listeners hear only changes.
    if (isOn == value) return;
    isOn = value;
    if (Graphic* g = graphic.Get()) g->fade = isOn ? 1.f : 0.f;
    // The others go off before this toggle's listeners run. They notify their own listeners even
    // when this change is silent.
    if (isOn)
        if (ToggleGroup* g = group.Get()) g->TurnedOn(this);
    if (notify) GuardCallback(this, "onValueChanged", [&] { onValueChanged.Invoke(isOn); });
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group.Get()) old->Remove(this);
    group = newGroup;
    // A toggle that joins while on turns the group's other toggles off.
    if (newGroup) {
        newGroup->Add(this);
        if (isOn) newGroup->TurnedOn(this);
    }
}

void Toggle::BindOperation(Component* target, const std::string& operation) {
    auto call = UiBinding::ValueOperation(target, operation);
    onValueChanged.Add([call](bool on) { call(::Value(on)); });
}

void Toggle::Click() {
    if (!IsInteractable()) return;
    ToggleGroup* g = group.Get();
    if (isOn && g && g->IsActiveAndEnabled() && !g->allowSwitchOff) return; // one must stay on
    SetIsOn(!isOn);
}

void Toggle::UpdateVisuals(bool highlighted) {
    Selectable::UpdateVisuals(highlighted);
    if (Graphic* g = graphic.Get()) g->fade = isOn ? 1.f : 0.f;
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group.Get()) g->Remove(this);
}
