/*
 * Starts the worker with the first transfer sent and opens finished answers to their requests in
 * HandBack.
 */
#include "platform/net/WebRequestSystem.h"

#include "platform/net/WebClient.h"
#include "platform/net/WebTransfer.h"

WebRequestSystem::WebRequestSystem() = default;
WebRequestSystem::~WebRequestSystem() = default;

void WebRequestSystem::Send(std::shared_ptr<WebTransfer> transfer) {
    if (!client) client = std::make_shared<WebClient>();
    // Written before Submit, after which the worker shares the transfer; Abort uses it to wake the
    // client.
    transfer->client = client;
    client->Submit(std::move(transfer));
}

size_t WebRequestSystem::HandBack() {
    if (!client) return 0;
    auto finished = client->TakeFinished();
    for (auto& t : finished)
        t->handedBack = true;
    return finished.size();
}

size_t WebRequestSystem::InFlight() const {
    return client ? client->Outstanding() : 0;
}
