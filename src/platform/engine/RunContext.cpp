/*
 * Gives access to the state tied to the current engine and clears its slots in the reverse of
 * their recorded order.
 */
#include "platform/engine/RunContext.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <atomic>

RunContext::~RunContext() {
    for (auto key = order.rbegin(); key != order.rend(); ++key)
        slots[*key].reset();
}

RunContext* RunContext::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->Context() : nullptr;
}

// The counter is atomic, so threads asking at once get different keys.
size_t RunContext::NextKey() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

void ReportNoEngine(const char* change) {
    Log::Error(change, ": no engine is running; nothing changes");
}
