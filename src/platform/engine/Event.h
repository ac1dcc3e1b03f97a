#pragma once
// Multicast events: instance events (a field) and class-wide events (a static field).
// Listeners added or removed while the event is being raised take effect from the next raise.
//
// A component that listens keeps the EventConnection that Connect returns, made when it becomes
// active and dropped when it becomes inactive: its listener is removed when the connection is
// dropped, reassigned or destroyed with the component, so the event never calls a component
// that is gone. An instance event may also go first (its object was destroyed); the connection
// then simply has nothing left to remove.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace EventDetail {
// What a connection needs from the listener list of its event.
class ListenerList {
public:
    virtual ~ListenerList() = default;
    virtual void Remove(int id) = 0;
    virtual bool Holds(int id) const = 0;
};
} // namespace EventDetail

class EventConnection {
public:
    EventConnection() = default;
    EventConnection(std::weak_ptr<EventDetail::ListenerList> list, int id) : list(std::move(list)), id(id) {}
    EventConnection(EventConnection&& o) noexcept : list(std::move(o.list)), id(o.id) {}
    EventConnection& operator=(EventConnection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            list = std::move(o.list);
            id = o.id;
        }
        return *this;
    }
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    ~EventConnection() { Disconnect(); }

    void Disconnect() {
        if (auto l = list.lock()) l->Remove(id);
        list.reset();
    }
    // The event still exists and still holds this listener.
    bool Connected() const {
        auto l = list.lock();
        return l && l->Holds(id);
    }

private:
    std::weak_ptr<EventDetail::ListenerList> list;
    int id = 0;
};

template <typename... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // Listeners and connections belong to one event: an event is not copied.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a listener for the life of the returned connection.
    [[nodiscard]] EventConnection Connect(Listener listener) {
        int id = Add(std::move(listener));
        return EventConnection(list, id);
    }
    // Adds a listener for good, or until Remove with the returned id.
    int Add(Listener listener) {
        if (!list) list = std::make_shared<List>();
        list->entries.push_back({++list->lastId, std::move(listener)});
        return list->lastId;
    }
    void Remove(int id) {
        if (list) list->Remove(id);
    }
    void Clear() {
        if (list) list->entries.clear();
    }
    bool HasListeners() const { return list && !list->entries.empty(); }
    size_t ListenerCount() const { return list ? list->entries.size() : 0; }

    // Raising an event without listeners does nothing.
    void Invoke(Args... args) const {
        if (!HasListeners()) return;
        auto snapshot = list->entries;
        for (auto& [id, fn] : snapshot)
            if (fn) fn(args...);
    }

private:
    struct List final : EventDetail::ListenerList {
        std::vector<std::pair<int, Listener>> entries;
        int lastId = 0;
        void Remove(int id) override {
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].first == id) {
                    entries.erase(entries.begin() + static_cast<long>(i));
                    return;
                }
        }
        bool Holds(int id) const override {
            for (const auto& e : entries)
                if (e.first == id) return true;
            return false;
        }
    };
    // Made by the first listener; connections hold it weakly, so they outlive it safely.
    std::shared_ptr<List> list;
};
