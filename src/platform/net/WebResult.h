#pragma once
// How a web request ended.

#include <cstdint>

enum class WebResult : uint8_t {
    InProgress,          // sent and not finished yet
    Success,             // a 2xx answer, received whole and, for a picture, decoded
    ConnectionError,     // no answer: offline, refused, unresolved, timed out, TLS failed, aborted
    ProtocolError,       // the server answered with an error status or a redirect that is not followed
    DataProcessingError, // an answer that cannot be used: too big, or a picture that does not decode
};

const char* WebResultName(WebResult result);
