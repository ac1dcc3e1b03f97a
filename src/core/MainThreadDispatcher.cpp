#include "core/MainThreadDispatcher.h"

#include "platform/log/Log.h"

#include <deque>
#include <mutex>

namespace {
struct Queue {
    std::mutex mutex;
    std::deque<MainThreadDispatcher::Action> actions;
};
Queue& TheQueue() {
    static Queue* q = new Queue();
    return *q;
}
} // namespace

PR_DESCRIBE(MainThreadDispatcher) {}

void MainThreadDispatcher::Enqueue(Action action) {
    if (!action) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
}

size_t MainThreadDispatcher::Pending() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.actions.size();
}

void MainThreadDispatcher::Update() {
    std::deque<Action> batch;
    {
        Queue& q = TheQueue();
        std::lock_guard lock(q.mutex);
        batch.swap(q.actions);
    }
    // Run outside the lock so that an action may enqueue more work for the next frame.
    for (Action& a : batch)
        StartRoutine(RunAction(std::move(a)));
}

Routine MainThreadDispatcher::RunAction(Action action) {
    try {
        action();
    } catch (const std::exception& e) {
        Log::Error("a queued main-thread action failed: ", e.what());
    }
    co_await NextFrame();
}
