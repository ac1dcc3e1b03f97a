#pragma once
// The state of one run that belongs to its engine rather than to the process: the screen size,
// the quality level, the resource table, the asset slots, the sound cache... Each is a plain
// struct, one of each type per engine, made on first use and destroyed with the engine (after
// its objects and systems), so that two engines in one process never see each other's.
//
// Static helpers (Screen, QualitySettings, Resources, Application...) reach the running
// engine's state through RunState<T>(), the way Time reaches the engine's clock. When no
// engine is alive they read the defaults (a default-made T) and a change is logged and dropped.

#include "platform/engine/Object.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class RunContext {
public:
    RunContext() = default;
    ~RunContext(); // destroys the states, the last made first
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // The context of the running engine (Engine::Current()), or none when no engine is alive.
    static RunContext* Current();

    // The state of type T, default-made on first use; the reference stays valid for the
    // context's life. Any thread may ask; a state read and written from several threads
    // guards its own fields.
    template <typename T> T& Get() {
        const size_t key = KeyOf<T>();
        if (T* found = Find<T>()) return *found;
        // Made outside the lock, so that a state's constructor may ask for another state.
        auto made = std::make_unique<Holder<T>>();
        std::lock_guard lock(mutex);
        if (key >= slots.size()) slots.resize(key + 1);
        if (!slots[key]) {
            slots[key] = std::move(made);
            order.push_back(key);
        }
        return static_cast<Holder<T>*>(slots[key].get())->value;
    }

    // Where this engine keeps the component of class T registered as the one of its kind.
    template <typename T> Ref<T>& Registered() { return Get<RegisteredComponent<T>>().component; }

    // The state of type T if it has been made, or none.
    template <typename T> T* Find() {
        const size_t key = KeyOf<T>();
        std::lock_guard lock(mutex);
        if (key < slots.size() && slots[key]) return &static_cast<Holder<T>*>(slots[key].get())->value;
        return nullptr;
    }

private:
    template <typename T> struct RegisteredComponent { Ref<T> component; };
    struct Slot {
        virtual ~Slot() = default;
    };
    template <typename T> struct Holder : Slot { T value{}; };
    // Every state type gets a small number of its own, the index of its slot in every context.
    static size_t NextKey();
    template <typename T> static size_t KeyOf() {
        static const size_t key = NextKey();
        return key;
    }

    std::mutex mutex;
    std::vector<std::unique_ptr<Slot>> slots; // by key; empty where that type was never asked for
    std::vector<size_t> order;                // keys in the order their states were made
};

// The running engine's state of type T, or none when no engine is alive.
template <typename T> T* RunState() {
    RunContext* context = RunContext::Current();
    return context ? &context->Get<T>() : nullptr;
}

// The running engine's state of type T for reading, or the defaults when no engine is alive.
template <typename T> const T& RunStateOrDefaults() {
    static const T defaults{};
    const T* state = RunState<T>();
    return state ? *state : defaults;
}

// Writes "`change`: no engine is running; nothing changes" to the error log.
void ReportNoEngine(const char* change);

// The running engine's state of type T for a change; none, with `change` named in the error
// log, when no engine is alive.
template <typename T> T* RunStateToChange(const char* change) {
    T* state = RunState<T>();
    if (!state) ReportNoEngine(change);
    return state;
}
