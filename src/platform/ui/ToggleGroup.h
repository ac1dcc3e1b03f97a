#pragma once
// Keeps at most one of its toggles on: turning one on turns the others off.

#include "platform/engine/Component.h"

#include <vector>

class Toggle;

class ToggleGroup : public Component {
    PR_COMPONENT(ToggleGroup, Component)
public:
    // When false, clicking the toggle that is on leaves it on.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();

    // Kept by Toggle::SetGroup.
    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    void TurnedOn(Toggle* toggle);

private:
    std::vector<Ref<Toggle>> toggles;
};
