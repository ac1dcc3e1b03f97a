#pragma once
// Multicast events: instance events (a field) and class-wide events (a static field).
// Listeners added or removed while the event is being raised take effect from the next raise.

#include <functional>
#include <utility>
#include <vector>

template <typename... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Listener listener) {
        listeners.push_back({++lastId, std::move(listener)});
        return lastId;
    }
    void Remove(int id) {
        for (size_t i = 0; i < listeners.size(); ++i)
            if (listeners[i].first == id) {
                listeners.erase(listeners.begin() + static_cast<long>(i));
                return;
            }
    }
    void Clear() { listeners.clear(); }
    bool HasListeners() const { return !listeners.empty(); }
    size_t ListenerCount() const { return listeners.size(); }

    // Raising an event without listeners does nothing.
    void Invoke(Args... args) const {
        if (listeners.empty()) return;
        auto snapshot = listeners;
        for (auto& [id, fn] : snapshot)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners;
    int lastId = 0;
};

// Removes its listener when it goes out of scope or is reassigned.
template <typename... Args> class EventConnection {
public:
    EventConnection() = default;
    EventConnection(Event<Args...>& e, typename Event<Args...>::Listener fn) : event(&e), id(e.Add(std::move(fn))) {}
    EventConnection(EventConnection&& o) noexcept : event(o.event), id(o.id) { o.event = nullptr; }
    EventConnection& operator=(EventConnection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            event = o.event;
            id = o.id;
            o.event = nullptr;
        }
        return *this;
    }
    ~EventConnection() { Disconnect(); }
    void Disconnect() {
        if (event) event->Remove(id);
        event = nullptr;
    }
    bool Connected() const { return event != nullptr; }

private:
    Event<Args...>* event = nullptr;
    int id = 0;
};
