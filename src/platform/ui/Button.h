#pragma once
// A control that runs its click listeners when pressed and released over it (or submitted
// with the keyboard focus, or clicked by an automation script).

#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

#include <string>
#include <vector>

class Button : public Selectable {
    PR_COMPONENT(Button, Selectable)
public:
    Event<> onClick;

    // Binds the click to a named operation of `target` (see UiBinding).
    void BindOperation(Component* target, const std::string& operation, std::vector<Value> args = {});
    void BindOperation(GameObject* object, const std::string& typeName, const std::string& operation,
                       std::vector<Value> args = {});

    // Clicks the button as the player would (nothing when not interactable).
    void Press() { Click(); }
    void Click() override;
};
