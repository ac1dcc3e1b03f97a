#pragma once
// One transfer, shared by the request that asked for it (main thread), the worker that runs
// it and the system that hands it back. Internal to platform/net.
//
// Who writes what: the main thread fills the request part before the transfer is queued and
// never changes it afterwards; the worker writes the answer part until it hands the transfer
// back, through the client's lock, and never touches it again; `handedBack` is the main
// thread's alone. `abort` may be set from the main thread at any time.

#include "platform/net/DecodedImage.h"
#include "platform/net/WebLimits.h"
#include "platform/net/WebResult.h"

#include <atomic>
#include <memory>
#include <string>

class WebClient;

struct WebTransfer {
    enum class Kind : uint8_t { Text, Image };

    // The request.
    std::string url;
    Kind kind = Kind::Text;
    // A POST when set: the body sent and its content type (a text answer is read as for a GET).
    bool post = false;
    std::string postBody;
    std::string contentType;
    WebLimits limits;
    std::weak_ptr<WebClient> client; // to wake when the request is aborted

    std::atomic<bool> abort{false};

    // The answer.
    WebResult result = WebResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::string body;
    DecodedImage image;

    // Main thread: the answer may be read.
    bool handedBack = false;
};
