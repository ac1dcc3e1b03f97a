#pragma once
// Listeners that call a component's named operation, the way scenes bind a button's click or
// a toggle's change to "KQ_MainMenuHandler.OpenShop" by name. The target is held weakly: a
// destroyed target, an unknown operation or arguments that do not fit are logged, never fatal.

#include "platform/engine/TypeInfo.h"

#include <functional>
#include <string>
#include <vector>

class Component;
class GameObject;

namespace UiBinding {

// Runs `operation` of `target` with fixed arguments.
std::function<void()> Operation(Component* target, const std::string& operation,
                                std::vector<Value> args = {});
// Runs `operation` of the first component of class `typeName` on `object` (looked up at each
// call, so the component may be added after binding).
std::function<void()> Operation(GameObject* object, const std::string& typeName, const std::string& operation,
                                std::vector<Value> args = {});
// For events that carry a value (a toggle's state, a slider's value): passes it when the
// operation takes one argument, calls it without when it takes none.
std::function<void(const Value&)> ValueOperation(Component* target, const std::string& operation);

} // namespace UiBinding
