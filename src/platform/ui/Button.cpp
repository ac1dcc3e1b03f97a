/*
 * Routes a scripted Press and the control's own Click into one guarded run of the onClick
 * listeners, to which both bind methods add a named operation with its arguments already stored.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Engine.h"

PR_DESCRIBE(Button) {
    type.Operation("Press", &Button::Press);
}

void Button::BindOperation(Component* target, const std::string& operation, std::vector<Value> args) {
    onClick.Add(UiBinding::Operation(target, operation, std::move(args)));
}

void Button::BindOperation(GameObject* object, const std::string& typeName, const std::string& operation,
                           std::vector<Value> args) {
    onClick.Add(UiBinding::Operation(object, typeName, operation, std::move(args)));
}

void Button::Click() {
    if (!IsInteractable()) return;
    GuardCallback(this, "onClick", [&] { onClick.Invoke(); });
}
