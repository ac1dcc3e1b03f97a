/*
 * Implements what a routine does at its edges: owning its coroutine frame, ending on an exception
 * and handing over at a co_await. Waits are merely recorded in the promise; the scheduler reads
 * them there and decides when to resume.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"
#include "platform/engine/RoutineStack.h"
#include "platform/log/Log.h"

#include <exception>

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine ended by an exception: ", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
    // The exception stops here, so the coroutine still reaches its final suspend and a parent
    // routine goes on as after a normal end.
    wait.kind = WaitKind::None;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    parent.promise().wait.kind = WaitKind::Child;
    RoutineStack* stack = RoutineStack::Running();
    if (!stack) {
        // Awaited outside the frame loop: there is nowhere to run it.
        Log::Error("a nested routine was awaited outside a running routine");
        handle.destroy();
        handle = {};
        parent.promise().wait.kind = WaitKind::None;
        return;
    }
    // The stack now owns the child's frame. The scheduler's Step finds it on top once the parent
    // has suspended and runs it at once.
    stack->frames.push_back(Release());
}

WaitAwaiter NextFrame() {
    return {WaitCondition{WaitKind::NextFrame, 0, {}}};
}

WaitAwaiter WaitForSeconds(float seconds) {
    // The wake time is fixed when this is called, not when it is awaited: 4 seconds at time 10
    // gives 14.
    return {WaitCondition{WaitKind::ScaledSeconds, Engine::Current().time.time + seconds, {}}};
}

WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {WaitCondition{WaitKind::RealSeconds, Engine::Current().time.realtimeSinceStartup + seconds, {}}};
}

WaitAwaiter WaitForEndOfFrame() {
    return {WaitCondition{WaitKind::EndOfFrame, 0, {}}};
}
WaitAwaiter WaitForFixedUpdate() {
    return {WaitCondition{WaitKind::FixedStep, 0, {}}};
}
WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitCondition{WaitKind::Until, 0, std::move(condition)}};
}
