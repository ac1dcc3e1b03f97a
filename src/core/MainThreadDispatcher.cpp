#include "core/MainThreadDispatcher.h"

#include "platform/log/Log.h"

#include <mutex>
#include <vector>

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<MainThreadDispatcher::Action> actions; // in arrival order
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
    std::vector<Action> batch; // an empty frame allocates nothing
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
