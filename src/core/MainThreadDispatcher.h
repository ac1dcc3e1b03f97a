#pragma once
// Hands work from other threads (ad SDK callbacks) to the main thread. Any thread may
// Enqueue; once per frame the dispatcher runs every queued action in the order it arrived,
// each inside a routine that runs it at once and then waits one frame.

#include "core/Singleton.h"

#include <functional>

class MainThreadDispatcher : public Singleton<MainThreadDispatcher> {
    PR_COMPONENT(MainThreadDispatcher, Singleton<MainThreadDispatcher>)
public:
    using Action = std::function<void()>;

    // Safe from any thread. Actions queued while no dispatcher exists wait for one.
    static void Enqueue(Action action);
    // Actions waiting for the next frame (any thread).
    static size_t Pending();

    void Update() override;

private:
    Routine RunAction(Action action);
};
