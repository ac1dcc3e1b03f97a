#pragma once
// Records what an ad SDK stand-in raises, with the thread each event came on, and waits (real
// time, bounded) for events to arrive from the SDK's thread.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SdkEventLog {
public:
    void Add(const std::string& name) {
        // Notified under the lock, so a waiter that wakes may destroy the log at once.
        std::lock_guard lock(mutex);
        names.push_back(name);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    void Clear() {
        std::lock_guard lock(mutex);
        names.clear();
        threads.clear();
    }
    // Waits until `count` events have arrived; false after 5 s without them.
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return names.size() >= count; });
    }
    std::vector<std::string> Names() const {
        std::lock_guard lock(mutex);
        return names;
    }
    // True when no event came on `thread`.
    bool NoneOn(std::thread::id thread) const {
        std::lock_guard lock(mutex);
        for (auto t : threads)
            if (t == thread) return false;
        return true;
    }

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;
};
