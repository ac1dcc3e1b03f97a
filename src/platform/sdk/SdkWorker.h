#pragma once
// The thread an ad SDK stand-in does its work and raises its events on, as the real SDKs
// call back on threads of their own. Tasks run one at a time in the order of their due time
// (then of posting); a task that throws is logged and the thread goes on. The destructor
// drops what has not run yet and joins the thread.
//
// Delays count real time, or, with the frame clock, the time the owner hands in once a frame
// (the game's unscaled time, for a headless run that goes faster than the clock on the
// wall). Moving the frame clock on waits until every task due by then has run on the worker,
// so a fast run sees each outcome in the same frame a window would.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SdkWorker {
public:
    using Task = std::function<void()>;

    explicit SdkWorker(std::string name);
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    // Runs `task` on the worker after `delaySeconds` (0: as soon as it is free).
    void Post(Task task, double delaySeconds = 0);
    // True on the worker's own thread.
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread.get_id(); }
    // Tasks posted and not yet finished.
    size_t Pending() const;

    // Delays count the frame clock from now on, which starts at `now`; tasks already waiting
    // keep what is left of their delay.
    void UseFrameClock(double now);
    bool UsesFrameClock() const;
    // Moves the frame clock on to `now` (never back) and returns once every task due by then
    // has run; a task that does not finish within `patienceSeconds` of real time is logged
    // and left running. Does nothing on the real clock.
    void AdvanceFrameClock(double now, double patienceSeconds = 5);

private:
    struct Entry {
        double due; // seconds on the worker's clock
        uint64_t order;
        Task task;
    };
    void Run();
    // Seconds on the clock in use (the mutex is held).
    double Now() const;
    double WallSeconds() const;
    // Whether a task due by the frame clock is waiting or running (the mutex is held).
    bool DueWork() const;

    std::string name;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable progress; // a task finished
    std::vector<Entry> queue;
    uint64_t nextOrder = 0;
    size_t running = 0;
    bool stopping = false;
    bool frameClock = false;
    double frameNow = 0;
    bool outwaited = false; // a task outlasted the patience once: frames no longer wait
    std::thread thread;
};
