#pragma once
// An on/off control: a click flips it, its check mark graphic shows while it is on, and its
// listeners hear every change. In a group, at most one toggle is on.

#include "platform/ui/Selectable.h"

#include <string>

class ToggleGroup;

class Toggle : public Selectable {
    PR_COMPONENT(Toggle, Selectable)
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic; // the check mark

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* newGroup);

    // Binds the change to a named operation of `target`, which gets the new state when it takes
    // one argument.
    void BindOperation(Component* target, const std::string& operation);

    void Click() override;
    void UpdateVisuals(bool highlighted) override;
    void OnDestroy() override;

private:
    void Set(bool value, bool notify);

    bool isOn = false;
    Ref<ToggleGroup> group;
};
