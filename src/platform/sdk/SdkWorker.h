#pragma once
// The thread an ad SDK stand-in does its work and raises its events on, as the real SDKs
// call back on threads of their own. Tasks run one at a time in the order of their due time
// (then of posting); a task that throws is logged and the thread goes on. The destructor
// drops what has not run yet and joins the thread.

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

    // Runs `task` on the worker after `delaySeconds` of real time (0: as soon as it is free).
    void Post(Task task, double delaySeconds = 0);
    // True on the worker's own thread.
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread.get_id(); }
    // Tasks posted and not yet finished.
    size_t Pending() const;

private:
    struct Entry {
        std::chrono::steady_clock::time_point due;
        uint64_t order;
        Task task;
    };
    void Run();

    std::string name;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<Entry> queue;
    uint64_t nextOrder = 0;
    size_t running = 0;
    bool stopping = false;
    std::thread thread;
};
