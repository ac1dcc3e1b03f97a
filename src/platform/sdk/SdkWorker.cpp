#include "platform/sdk/SdkWorker.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <exception>

SdkWorker::SdkWorker(std::string workerName) : name(std::move(workerName)), thread([this] { Run(); }) {}

SdkWorker::~SdkWorker() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void SdkWorker::Post(Task task, double delaySeconds) {
    auto due =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        queue.push_back({due, nextOrder++, std::move(task)});
    }
    wake.notify_all();
}

size_t SdkWorker::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size() + running;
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
        if (auto due = first->due; due > std::chrono::steady_clock::now()) {
            wake.wait_until(lock, due); // a copy: posting may move the queue while this waits
            continue;
        }
        Task task = std::move(first->task);
        queue.erase(first);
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
    }
}
