#pragma once
// The engine's web requests: owns the worker (WebClient, started on the first request) and, at
// the start of every frame, hands the transfers it finished back to the main thread, where
// their requests then read as done. A routine waiting for a request wakes in that frame's
// routine pass. Ending the engine aborts what is still running and joins the worker.

#include "platform/engine/SystemRegistry.h"

#include <memory>

class WebClient;
struct WebTransfer;

class WebRequestSystem : public EngineSystem {
public:
    WebRequestSystem();
    ~WebRequestSystem() override;

    void Send(std::shared_ptr<WebTransfer> transfer);
    void BeginFrame() override { HandBack(); }
    // Marks every finished transfer as handed back; returns how many. Main thread.
    size_t HandBack();
    // Sent and not handed back yet.
    size_t InFlight() const;

private:
    std::shared_ptr<WebClient> client;
};
