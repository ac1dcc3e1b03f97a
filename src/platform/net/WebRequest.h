#pragma once
// A web request as the game holds it: a GET of a text document or of a picture, or a POST of a
// text body, sent once
// and read when done. Main thread only.
//
//     Routine JsonParsing::ReadLinks() {
//         WebRequest request = WebRequest::Get(ServerUrlForLinks);
//         co_await request.Send();
//         if (request.Result() != WebResult::Success) { Log::Plain(request.Error()); co_return; }
//         ... request.Text() ...
//     }
//
// The transfer runs on the web worker; the engine hands the answer back at the start of a
// frame (WebRequestSystem), and the request reads as done from then on. Releasing a request
// (its destructor) aborts a transfer that has not finished. Offline (Network::SetOffline),
// with no engine running, or for an address that is not http or https, a request is done as
// soon as it is sent, with a connection error.

#include "platform/engine/Routine.h"
#include "platform/net/WebLimits.h"
#include "platform/net/WebResult.h"

#include <memory>
#include <string>

struct DecodedImage;
struct WebTransfer;
class Texture;

class WebRequest {
public:
    static WebRequest Get(std::string url, const WebLimits& limits = {});
    // The answer must be a PNG or JPEG picture within the limits' picture size; it is decoded on
    // the worker.
    static WebRequest GetTexture(std::string url, const WebLimits& limits = {});
    // A POST of `body` with the given content type; the answer is read as a text document.
    static WebRequest Post(std::string url, std::string body, std::string contentType,
                           const WebLimits& limits = {});

    WebRequest();
    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    ~WebRequest();

    // Sends the request (a second call only waits again); co_await it to wait until it is done.
    WaitAwaiter Send();
    void Abort();

    const std::string& Url() const;
    bool IsDone() const;
    // InProgress until done.
    WebResult Result() const;
    // Empty unless the request failed; says what failed and for which address.
    const std::string& Error() const;
    long ResponseCode() const;
    // The body of a text request (also of an error answer); empty for a picture.
    const std::string& Text() const;
    // The decoded picture of a successful picture request, or none.
    const DecodedImage* Image() const;
    // The picture as a texture named after the address, made on the first call; none unless a
    // picture request succeeded.
    std::shared_ptr<Texture> DownloadedTexture();

private:
    void Finish(WebResult result, std::string error);
    void Release();

    std::shared_ptr<WebTransfer> transfer;
    std::shared_ptr<Texture> texture;
    bool sent = false;
};
