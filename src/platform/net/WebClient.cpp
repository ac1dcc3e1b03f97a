/*
 * Runs web transfers on one thread around a libcurl multi handle. Submit queues a transfer and
 * wakes the thread; Run configures and drives it, Conclude sorts the outcome into a WebResult, and
 * TakeFinished collects it. `mutex` guards the two lists, the count and the stop flag. The libcurl
 * handles are used without it, because apart from wakeups only the worker touches them while it
 * runs, and the destructor joins it before cleaning up.
 */
#include "platform/net/WebClient.h"

#include "platform/log/Log.h"
#include "platform/net/JpegDecoder.h"
#include "platform/net/PngDecoder.h"
#include "platform/net/WebTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) Log::Error("web requests: libcurl did not start: ", curl_easy_strerror(code));
    });
}

// What the worker keeps for one running transfer.
struct Running {
    // libcurl keeps raw pointers to this object, its headers and its error buffer, so a Running
    // must not move while its handle lives. The worker's vector holds unique_ptrs: growing it
    // moves the pointers, not the objects.
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char curlError[CURL_ERROR_SIZE] = {};
    bool tooBig = false;

    // The easy handle goes first because it still refers to the header list.
    ~Running() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* running = static_cast<Running*>(user);
    WebTransfer& t = *running->transfer;
    const size_t n = size * count;
    // Subtracting from the cap avoids overflow in an addition, and min keeps the difference from
    // wrapping below zero. With a cap of 4194304 and 4194000 bytes held, a chunk of 304 fits and
    // one of 305 is refused.
    if (n > t.limits.maxBodyBytes - std::min(t.body.size(), t.limits.maxBodyBytes)) {
        // Tells Conclude that the write error came from the cap and not from the connection.
        running->tooBig = true;
        return 0; // ends the transfer with a write error
    }
    t.body.append(data, n);
    return n;
}

// The options every transfer runs with; false when libcurl refuses one (then it is not run).
bool Configure(Running& r) {
    WebTransfer& t = *r.transfer;
    CURL* e = r.easy;
    r.headers = curl_slist_append(nullptr, "Expect:"); // no 100-continue
    if (t.post && !t.contentType.empty())
        r.headers = curl_slist_append(r.headers, ("Content-Type: " + t.contentType).c_str());
    bool ok = true;
    // One refusal makes the whole result false, though the later options are still set. The limits
    // below are clamped because libcurl takes 0 as no total timeout and -1 redirects as unlimited.
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, &r));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.curlError));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    // libcurl does not copy the body, so postBody must stay unchanged until the transfer ends. The
    // explicit size lets it contain zero bytes.
    if (t.post) {
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size())));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.data()));
    } else {
        set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    }
    set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, r.headers));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, "PedalRush"));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, std::max(0L, t.limits.maxRedirects)));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, t.limits.connectTimeoutMs)));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, t.limits.totalTimeoutMs)));
    set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, t.limits.lowSpeedBytes)));
    set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, t.limits.lowSpeedSeconds)));
    // A declared length over the cap is refused before the body comes.
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limits.maxBodyBytes)));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &r));
    return ok;
}

void Fail(WebTransfer& t, WebResult result, std::string error) {
    t.result = result;
    t.error = std::move(error);
}

// What libcurl said, with its detail when it gave one.
std::string CurlText(const Running& r, CURLcode code) {
    std::string text = curl_easy_strerror(code);
    if (r.curlError[0] && text != r.curlError) text += ": " + std::string(r.curlError);
    return text;
}

// Sorts a finished transfer into its result and, for a picture, decodes it.
void Conclude(Running& r, CURLcode code) {
    WebTransfer& t = *r.transfer;
    long status = 0;
    curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
    t.responseCode = status;
    const std::string& url = t.url;
    // Comes before the general error case, where a body cut off by OnBody would be filed as a
    // ConnectionError.
    if (r.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
        t.body.clear();
        Fail(t, WebResult::DataProcessingError,
             "the answer from " + url + " is larger than " + std::to_string(t.limits.maxBodyBytes) +
                 " bytes");
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_TOO_MANY_REDIRECTS) {
        // Only a redirect gets here: the address asked for was checked before it was sent.
        Fail(t, WebResult::ProtocolError,
             "the answer from " + url + " is not followed: " + CurlText(r, code));
    } else if (code != CURLE_OK) {
        Fail(t, WebResult::ConnectionError, "no answer from " + url + ": " + CurlText(r, code));
    } else if (status < 200 || status >= 300) {
        // The body is kept, so the text of an error answer can still be read.
        Fail(t, WebResult::ProtocolError, "HTTP " + std::to_string(status) + " from " + url);
    } else if (t.kind == WebTransfer::Kind::Image) {
        PngDecoder::Limits limits{t.limits.maxImageSide, t.limits.maxImagePixelBytes};
        std::string why;
        const auto* bytes = reinterpret_cast<const uint8_t*>(t.body.data());
        // The bytes choose the decoder, not the address or the declared content type; whatever is
        // not a JPEG goes to the PNG decoder.
        bool decoded = JpegDecoder::IsJpeg(bytes, t.body.size())
                           ? JpegDecoder::Decode(bytes, t.body.size(), limits, t.image, why)
                           : PngDecoder::Decode(bytes, t.body.size(), limits, t.image, why);
        // `bytes` points into the body, so this has to follow the decoding.
        t.body.clear();
        t.body.shrink_to_fit();
        if (decoded)
            t.result = WebResult::Success;
        else
            Fail(t, WebResult::DataProcessingError, "the picture from " + url + " is not used: " + why);
    } else {
        t.result = WebResult::Success;
    }
}

} // namespace

struct WebClient::Worker {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Running>> running;
};

WebClient::WebClient() : worker(std::make_unique<Worker>()) {
    InitCurlOnce();
    worker->multi = curl_multi_init();
    if (!worker->multi) {
        Log::Error("web requests: libcurl gave no transfer set; every request fails");
        return;
    }
    curl_multi_setopt(worker->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    // Started last, because Run reads worker->multi without the lock.
    thread = std::thread([this] { Run(); });
}

WebClient::~WebClient() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    // Without this the join could wait until curl_multi_poll ends its sleep of up to a second.
    Wake();
    if (thread.joinable()) thread.join();
    worker->running.clear();
    if (worker->multi) curl_multi_cleanup(worker->multi);
}

void WebClient::Submit(std::shared_ptr<WebTransfer> transfer) {
    if (!transfer) return;
    {
        std::lock_guard lock(mutex);
        // A refused transfer is counted too, because it also leaves through TakeFinished, which
        // subtracts it.
        ++outstanding;
        if (!worker->multi || stopping) {
            Fail(*transfer, WebResult::ConnectionError,
                 "no answer from " + transfer->url + ": web requests are off");
            finished.push_back(std::move(transfer));
            finishedSignal.notify_all();
            return;
        }
        queued.push_back(std::move(transfer));
    }
    Wake();
}

void WebClient::Wake() {
    // libcurl remembers a wakeup: sent while the worker is busy, it makes the next curl_multi_poll
    // return at once.
    if (worker->multi) curl_multi_wakeup(worker->multi);
}

std::vector<std::shared_ptr<WebTransfer>> WebClient::TakeFinished() {
    std::vector<std::shared_ptr<WebTransfer>> out;
    std::lock_guard lock(mutex);
    out.swap(finished);
    // Only taking lowers the count: with 3 submitted and 2 finished, this returns 2 and leaves 1
    // outstanding.
    outstanding -= out.size();
    return out;
}

bool WebClient::WaitForFinished(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return finishedSignal.wait_for(lock, timeout, [&] { return !finished.empty(); });
}

size_t WebClient::Outstanding() const {
    std::lock_guard lock(mutex);
    return outstanding;
}

void WebClient::Run() {
    CURLM* multi = worker->multi;
    auto& running = worker->running;
    std::vector<std::shared_ptr<WebTransfer>> done;
    // Passing the answers on under the lock makes the worker's writes to them visible to the
    // thread that takes them.
    auto handBack = [&] {
        if (done.empty()) return;
        std::lock_guard lock(mutex);
        for (auto& t : done)
            finished.push_back(std::move(t));
        done.clear();
        finishedSignal.notify_all();
    };
    // The easy handle must leave the multi handle before erase destroys the Running and cleans it
    // up; moving the transfer out first keeps it alive.
    auto remove = [&](size_t i) {
        curl_multi_remove_handle(multi, running[i]->easy);
        done.push_back(std::move(running[i]->transfer));
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    };
    for (;;) {
        std::vector<std::shared_ptr<WebTransfer>> incoming;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            // Swapping keeps the lock short: libcurl is set up for the new transfers after it is
            // released.
            incoming.swap(queued);
        }
        for (auto& t : incoming) {
            auto r = std::make_unique<Running>();
            r->transfer = std::move(t);
            r->easy = curl_easy_init();
            if (!r->easy || !Configure(*r) || curl_multi_add_handle(multi, r->easy) != CURLM_OK) {
                Fail(*r->transfer, WebResult::ConnectionError,
                     "no answer from " + r->transfer->url + ": libcurl refused the request");
                done.push_back(std::move(r->transfer));
                continue;
            }
            running.push_back(std::move(r));
        }
        // Released or aborted on the main thread.
        for (size_t i = running.size(); i-- > 0;) {
            // Walking backwards keeps the remaining indices right when remove erases one. A
            // transfer aborted while queued is caught here before curl_multi_perform first runs
            // it.
            if (!running[i]->transfer->abort.load()) continue;
            Fail(*running[i]->transfer, WebResult::ConnectionError,
                 "no answer from " + running[i]->transfer->url + ": the request was aborted");
            remove(i);
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(running.begin(), running.end(),
                                   [&](auto& r) { return r->easy == msg->easy_handle; });
            if (it == running.end()) continue;
            // Must come before remove, because the libcurl message does not survive
            // curl_multi_remove_handle.
            Conclude(**it, msg->data.result);
            remove(static_cast<size_t>(it - running.begin()));
        }
        // Done before sleeping, so a finished answer does not wait for the poll to end.
        handBack();
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Closing: what still runs is dropped unanswered, without waiting for any server.
    for (auto& r : running)
        curl_multi_remove_handle(multi, r->easy);
    running.clear();
}
