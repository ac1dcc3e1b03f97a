#pragma once
// A multicast event that an ad SDK raises on its own thread while the game subscribes and
// unsubscribes on the main thread. Listeners are called outside the lock, so a listener may
// subscribe or unsubscribe; a listener removed while the event is raised may still get that
// one call. Unlike the engine's Event, it is safe across threads and keeps no connections:
// Subscribe hands back an id for Unsubscribe.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

template <typename... Args> class SdkEvent {
public:
    using Listener = std::function<void(Args...)>;

    int Subscribe(Listener listener) {
        std::lock_guard lock(mutex);
        listeners.push_back({++lastId, std::move(listener)});
        return lastId;
    }
    void Unsubscribe(int id) {
        std::lock_guard lock(mutex);
        std::erase_if(listeners, [&](const Entry& e) { return e.id == id; });
    }
    void Clear() {
        std::lock_guard lock(mutex);
        listeners.clear();
    }
    size_t Count() const {
        std::lock_guard lock(mutex);
        return listeners.size();
    }
    void Raise(const Args&... args) const {
        std::vector<Entry> copy;
        {
            std::lock_guard lock(mutex);
            copy = listeners;
        }
        for (const Entry& e : copy)
            e.listener(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    mutable std::mutex mutex;
    std::vector<Entry> listeners;
    int lastId = 0;
};
