#pragma once
// The one worker thread that runs every web transfer, on libcurl's multi interface. Transfers
// are queued from the main thread and handed back, finished, through TakeFinished; the answer
// of a transfer is only read after it was taken. Destroying the client aborts what still runs
// and joins the worker, without waiting for any server.
//
// Every transfer: http and https only (redirects too), at most WebLimits::maxRedirects
// redirects, connect and total timeouts, an end to transfers that crawl, a body cap counted
// while receiving, TLS peer and host verification on, no "Expect: 100-continue".

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct WebTransfer;

class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Any thread.
    void Submit(std::shared_ptr<WebTransfer> transfer);
    // Wakes the worker to look at transfers whose `abort` was set.
    void Wake();
    // The transfers finished since the last call, in the order they finished.
    std::vector<std::shared_ptr<WebTransfer>> TakeFinished();
    // Blocks until a finished transfer waits to be taken or `timeout` passes (tools and tests).
    bool WaitForFinished(std::chrono::milliseconds timeout);
    // Submitted and not taken back yet.
    size_t Outstanding() const;

private:
    struct Worker;
    void Run();

    std::unique_ptr<Worker> worker; // the libcurl state, the worker thread's alone
    mutable std::mutex mutex;
    std::condition_variable finishedSignal;
    std::vector<std::shared_ptr<WebTransfer>> queued;
    std::vector<std::shared_ptr<WebTransfer>> finished;
    size_t outstanding = 0;
    bool stopping = false;
    std::thread thread;
};
