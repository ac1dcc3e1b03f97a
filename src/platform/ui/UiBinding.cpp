/*
 * Builds callbacks that look up a component's operation by name and argument count each time they
 * fire. Problems found while binding are only logged and a callback is returned anyway, so the
 * checks are repeated in Run, where each call ends.
 */
#include "platform/ui/UiBinding.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace {

bool Run(Component* target, const std::string& typeName, const std::string& operation,
         std::span<const Value> args) {
    // The type name was saved as text at binding time, so the message can still name a target that
    // is gone.
    if (!target) {
        Log::Error("interface binding: the target of '", typeName, ".", operation, "' is gone");
        return false;
    }
    if (!target->Type().Find(operation, static_cast<int>(args.size()))) {
        Log::Error("interface binding: ", target->Type().Name(), " has no operation '", operation,
                   "' taking ", args.size(), " argument(s)");
        return false;
    }
    return target->CallOperation(operation, args);
}

} // namespace

namespace UiBinding {

std::function<void()> Operation(Component* target, const std::string& operation, std::vector<Value> args) {
    std::string typeName = target ? target->Type().Name() : std::string("?");
    // Reports a misspelt name when binding rather than at the first click.
    if (target && !target->Type().Find(operation, static_cast<int>(args.size())))
        Log::Error("interface binding: ", typeName, " has no operation '", operation, "' taking ",
                   args.size(), " argument(s)");
    return [ref = Ref<Component>(target), typeName, operation, args = std::move(args)] {
        Run(ref.Get(), typeName, operation, args);
    };
}

std::function<void()> Operation(GameObject* object, const std::string& typeName, const std::string& operation,
                                std::vector<Value> args) {
    return [ref = Ref<GameObject>(object), typeName, operation, args = std::move(args)] {
        GameObject* o = ref.Get();
        if (!o) {
            Log::Error("interface binding: the object of '", typeName, ".", operation, "' is gone");
            return;
        }
        // A missing component is an error only for this call; the next one looks again.
        Component* c = o->GetComponentByTypeName(typeName);
        if (!c) {
            Log::Error("interface binding: '", o->GetName(), "' has no ", typeName, " for '", operation, "'");
            return;
        }
        Run(c, typeName, operation, args);
    };
}

std::function<void(const Value&)> ValueOperation(Component* target, const std::string& operation) {
    std::string typeName = target ? target->Type().Name() : std::string("?");
    if (target && !target->Type().Find(operation, 1) && !target->Type().Find(operation, 0))
        Log::Error("interface binding: ", typeName, " has no operation '", operation, "'");
    return [ref = Ref<Component>(target), typeName, operation](const Value& v) {
        Component* c = ref.Get();
        // The one-argument form wins when both exist. The span points at the caller's value and is
        // meant for this call only.
        if (c && c->Type().Find(operation, 1)) {
            Run(c, typeName, operation, std::span<const Value>(&v, 1));
            return;
        }
        // A destroyed target also ends up here, and Run logs it. An operation that fits neither
        // form is logged as lacking a version with 0 arguments.
        Run(c, typeName, operation, {});
    };
}

} // namespace UiBinding
