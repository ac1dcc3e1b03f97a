/*
 * Logs a failed callback as class, callback, object and message, with "?" for a class or object
 * that is not there.
 */
#include "platform/engine/GuardCallback.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

#include <string>

void ReportCallbackFailure(const Component* c, const char* what, const char* message) {
    std::string who = c ? c->Type().Name() : std::string("?");
    std::string on = (c && c->gameObject) ? c->gameObject->GetName() : std::string("?");
    Log::Error(who, ".", what, " on '", on, "' failed: ", message);
}
