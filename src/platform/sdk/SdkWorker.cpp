/*
 * One thread works through a queue of timed tasks. Post adds an entry and wakes the loop in Run,
 * which takes the earliest one, sleeps until its time and calls it with the mutex released. Due
 * times are seconds on the steady clock until UseFrameClock switches, for good, to the time the
 * owner hands in; AdvanceFrameClock then holds the caller on `progress` until the worker has
 * caught up. The queue, the clock and the flags are all guarded by the one mutex, which both
 * condition variables wait on.
 */
#include "platform/sdk/SdkWorker.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <exception>

// `thread` is the last member declared, so the queue, mutex and flags that Run uses exist before
// it starts.
SdkWorker::SdkWorker(std::string workerName) : name(std::move(workerName)), thread([this] { Run(); }) {}

SdkWorker::~SdkWorker() {
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so Run cannot check the flag and then fall asleep past the wake-up
        // below.
        stopping = true;
    }
    wake.notify_all();
    progress.notify_all();
    thread.join();
}

double SdkWorker::WallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double SdkWorker::Now() const {
    return frameClock ? frameNow : WallSeconds();
}

void SdkWorker::Post(Task task, double delaySeconds) {
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        queue.push_back({Now() + std::max(0.0, delaySeconds), nextOrder++, std::move(task)});
    }
    wake.notify_all();
}

size_t SdkWorker::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size() + running;
}

void SdkWorker::UseFrameClock(double now) {
    {
        std::lock_guard lock(mutex);
        if (frameClock) return;
        const double wall = WallSeconds();
        // With the wall at 10 s and `now` at 100, a task due at 12 becomes due at 102, and one
        // overdue since 9 becomes due at 100.
        for (Entry& e : queue)
            e.due = now + std::max(0.0, e.due - wall);
        frameClock = true;
        frameNow = now;
    }
    wake.notify_all();
}

bool SdkWorker::UsesFrameClock() const {
    std::lock_guard lock(mutex);
    return frameClock;
}

bool SdkWorker::DueWork() const {
    if (running > 0) return true;
    return std::any_of(queue.begin(), queue.end(), [&](const Entry& e) { return e.due <= frameNow; });
}

void SdkWorker::AdvanceFrameClock(double now, double patienceSeconds) {
    std::unique_lock lock(mutex);
    // A task that called this would wait for itself, since DueWork counts the running task.
    if (!frameClock || OnWorkerThread()) return;
    frameNow = std::max(frameNow, now);
    // Most frames nothing falls due: the SDK's thread sleeps on, and the frame does not wait.
    if (!DueWork()) return;
    wake.notify_all();
    if (outwaited) return;
    auto until =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(0.0, patienceSeconds)));
    if (!progress.wait_until(lock, until, [&] { return stopping || !DueWork(); })) {
        outwaited = true;
        Log::Error(name, ": a task has been running for ", patienceSeconds,
                   " s; the frames no longer wait for the SDK's work");
    }
}

void SdkWorker::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        if (stopping) return;
        if (queue.empty()) {
            wake.wait(lock);
            continue;
        }
        auto first = std::min_element(queue.begin(), queue.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (const double due = first->due; due > Now()) {
            // A copy of the due time: posting may move the queue while this waits.
            if (frameClock)
                wake.wait(lock);
            else
                wake.wait_until(lock, start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(due)));
            continue;
        }
        Task task = std::move(first->task);
        // Taken out before the unlock, because a Post during the task may reallocate the queue and
        // leave `first` dangling.
        queue.erase(first);
        // Keeps the task visible to Pending and DueWork after it has left the queue.
        ++running;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(name, ": a task failed: ", e.what());
        } catch (...) {
            Log::Error(name, ": a task failed");
        }
        lock.lock();
        --running;
        progress.notify_all();
    }
}
