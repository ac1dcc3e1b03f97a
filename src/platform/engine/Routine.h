#pragma once
// Timed routines: C++20 coroutines that the frame loop resumes.
//
//     Routine KQ_GamePlayHandler::StartCountdown() {
//         co_await WaitForSeconds(4);
//         gameStarted = true;
//     }
//     StartRoutine(StartCountdown());
//
// A routine started with StartRoutine runs at once up to its first wait. It belongs to the
// component that started it: it stops when that component is destroyed or its object becomes
// inactive, or on StopRoutine / StopAllRoutines. `co_await OtherRoutine()` runs a nested routine
// to its end before going on.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    EndOfFrame,
    FixedStep,
    Until,
    Child
};

struct WaitCondition {
    WaitKind kind = WaitKind::None;
    double until = 0;                // wake time for the two kinds of seconds
    std::function<bool()> predicate; // for Until
};

class Routine {
public:
    struct promise_type {
        WaitCondition wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine runs it as a nested routine.
    bool await_ready() const noexcept { return !handle; }
    void await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    Handle handle;
};

// What a routine can wait for.
struct WaitAwaiter {
    WaitCondition wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();                   // the next frame's routine pass
WaitAwaiter WaitForSeconds(float seconds); // scaled game time; never while the time scale is 0
WaitAwaiter WaitForSecondsRealtime(float seconds);
WaitAwaiter WaitForEndOfFrame();  // after this frame is rendered
WaitAwaiter WaitForFixedUpdate(); // after the next physics step
WaitAwaiter WaitUntil(std::function<bool()> condition);
// A lambda that owns what it captures (a string, a shared_ptr, any copy with a destructor) must
// not be written inside the WaitUntil call: GCC 12 destroys the captures of a temporary closure
// in a `co_await` expression twice, a double free that shows only under AddressSanitizer. Name
// the predicate first and pass the name:
//
//     std::function<bool()> loaded = [request] { return request->Done(); };
//     co_await WaitUntil(std::move(loaded));
//
// This overload turns the unsafe form into a compile error wherever it is written (a WaitUntil
// built in a helper and returned would be safe, but names its lambda just the same); wrapping the
// lambda in a std::function in place slips past it and is just as unsafe. Lambdas that capture
// only by reference, `this` or plain values may still be written in place.
template <class Predicate>
requires(!std::is_reference_v<Predicate> && !std::is_trivially_destructible_v<Predicate> &&
         !std::is_same_v<std::remove_cv_t<Predicate>, std::function<bool()>>) WaitAwaiter
    WaitUntil(Predicate&& condition)
= delete;

// Identifies a started routine, for StopRoutine.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};
