/*
 * Carries a request from its making to its answer on the main thread. Get, GetTexture and Post
 * fill a WebTransfer, Send passes it to the engine's WebRequestSystem or finishes it on the spot,
 * and the accessors for the answer give neutral values until `handedBack` is set. Before that the
 * worker may still be writing, so a new accessor to the answer must go through IsDone as well.
 */
#include "platform/net/WebRequest.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequestSystem.h"
#include "platform/net/WebTransfer.h"
#include "platform/render/Texture.h"

#include <cctype>

namespace {
// The accessors return references, so their empty answer needs an object that outlives the call.
const std::string kEmpty;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::shared_ptr<WebTransfer> MakeTransfer(std::string url, WebTransfer::Kind kind, const WebLimits& limits) {
    auto t = std::make_shared<WebTransfer>();
    t->url = std::move(url);
    t->kind = kind;
    t->limits = limits;
    return t;
}
} // namespace

const char* WebResultName(WebResult result) {
    switch (result) {
    case WebResult::InProgress:
        return "InProgress";
    case WebResult::Success:
        return "Success";
    case WebResult::ConnectionError:
        return "ConnectionError";
    case WebResult::ProtocolError:
        return "ProtocolError";
    case WebResult::DataProcessingError:
        return "DataProcessingError";
    }
    return "?";
}

WebRequest WebRequest::Get(std::string url, const WebLimits& limits) {
    WebRequest r;
    r.transfer = MakeTransfer(std::move(url), WebTransfer::Kind::Text, limits);
    return r;
}

WebRequest WebRequest::GetTexture(std::string url, const WebLimits& limits) {
    WebRequest r;
    r.transfer = MakeTransfer(std::move(url), WebTransfer::Kind::Image, limits);
    return r;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType,
                            const WebLimits& limits) {
    WebRequest r;
    r.transfer = MakeTransfer(std::move(url), WebTransfer::Kind::Text, limits);
    r.transfer->post = true;
    r.transfer->postBody = std::move(body);
    r.transfer->contentType = std::move(contentType);
    return r;
}

WebRequest::WebRequest() = default;

// A plain copy of `sent` would leave the emptied source marked as sent, so it is reset by hand.
WebRequest::WebRequest(WebRequest&& other) noexcept
    : transfer(std::move(other.transfer)), texture(std::move(other.texture)), sent(other.sent) {
    other.sent = false;
}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // Aborts the transfer this request held before; overwriting the pointer alone would leave
        // it running.
        Release();
        transfer = std::move(other.transfer);
        texture = std::move(other.texture);
        sent = other.sent;
        other.sent = false;
    }
    return *this;
}

WebRequest::~WebRequest() {
    Release();
}

void WebRequest::Release() {
    // Has to run while `transfer` is still set, or there would be nothing to flag for the worker.
    Abort();
    transfer.reset();
    texture.reset();
    sent = false;
}

// For transfers that were never queued: no worker can be writing, so the answer is filled in and
// opened at once.
void WebRequest::Finish(WebResult result, std::string error) {
    transfer->result = result;
    transfer->error = std::move(error);
    transfer->handedBack = true;
}

WaitAwaiter WebRequest::Send() {
    if (!transfer) {
        Log::Error("a web request without an address was sent");
        return WaitUntil([] { return true; });
    }
    std::shared_ptr<WebTransfer> t = transfer;
    // Marked before the checks, so a request that ends here at once is not tried again by a second
    // Send.
    if (!sent) {
        sent = true;
        Engine* engine = Engine::CurrentOrNull();
        if (!StartsWithNoCase(t->url, "http://") && !StartsWithNoCase(t->url, "https://"))
            Finish(WebResult::ConnectionError,
                   "no request for '" + t->url + "': only http and https addresses are fetched");
        else if (Network::IsOffline())
            Finish(WebResult::ConnectionError, "no answer from " + t->url + ": the game is offline");
        else if (!engine)
            Finish(WebResult::ConnectionError, "no answer from " + t->url + ": no engine is running");
        else
            engine->System<WebRequestSystem>().Send(t);
    }
    // The wait holds its own share of the transfer and so stays valid when the request is released
    // or moved meanwhile.
    std::function<bool()> handedBack = [t] { return t->handedBack; };
    return WaitUntil(std::move(handedBack));
}

void WebRequest::Abort() {
    if (!transfer || !sent || transfer->handedBack) return;
    // Set before the wakeup, so the woken worker finds it. The request reads as done only after
    // the usual hand-back.
    transfer->abort = true;
    if (auto client = transfer->client.lock()) client->Wake();
}

const std::string& WebRequest::Url() const {
    return transfer ? transfer->url : kEmpty;
}

bool WebRequest::IsDone() const {
    return transfer && transfer->handedBack;
}

WebResult WebRequest::Result() const {
    return IsDone() ? transfer->result : WebResult::InProgress;
}

const std::string& WebRequest::Error() const {
    return IsDone() ? transfer->error : kEmpty;
}

long WebRequest::ResponseCode() const {
    return IsDone() ? transfer->responseCode : 0;
}

const std::string& WebRequest::Text() const {
    return IsDone() ? transfer->body : kEmpty;
}

const DecodedImage* WebRequest::Image() const {
    if (!IsDone() || transfer->result != WebResult::Success || transfer->kind != WebTransfer::Kind::Image)
        return nullptr;
    return &transfer->image;
}

std::shared_ptr<Texture> WebRequest::DownloadedTexture() {
    if (texture) return texture;
    const DecodedImage* image = Image();
    if (!image) return nullptr;
    auto made = std::make_shared<Texture>(image->width, image->height, transfer->url);
    // A failure is not remembered, so a later call tries again.
    if (!made->SetPixels(image->width, image->height, image->rgba)) return nullptr;
    texture = std::move(made);
    return texture;
}
