/*
 * Writes each event as a JSON line to the end of a size-limited file and, given a collector, posts
 * the file's contents from BeginFrame. A post alternates between two states: StartPost notes how
 * many bytes it sends, and FinishPost removes that many from the front of the file on success or
 * sets a waiting time on failure. Events may be appended in between, so `postedBytes` must keep
 * describing the front of the file whenever Append trims it.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned, because the bytes of UTF-8 text above 0x7f could be negative as plain char
    // and would then be escaped as control characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Number(float value) {
    // JSON has no spelling for nan or infinity, so such a value is written as 0 to keep the line
    // parseable.
    if (!std::isfinite(value)) return "0";
    char text[32];
    // Nine significant digits are enough to get the same float back: 0.1f is written as
    // 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string ReadAll(const std::filesystem::path& file) {
    // Binary mode keeps the text's size equal to the bytes in the file, with no line-ending
    // translation. A file that does not exist yet reads as empty.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

AnalyticsSdk& AnalyticsSdk::Get() {
    return Engine::Current().System<AnalyticsSdk>();
}

void AnalyticsSdk::Configure(const AnalyticsSdkSettings& values) {
    settings = values;
    // With new settings, failures are logged afresh and a waiting time left from an earlier failed
    // post no longer applies.
    postFailureLogged = false;
    fileFailureLogged = false;
    nextPostAt = 0.0;
}

void AnalyticsSdk::Initialize() {
    ++initializations;
    Log::Plain("analytics: started" + (settings.collector.empty()
                                           ? std::string(", events kept on this device")
                                           : ", events go to " + settings.collector));
}

void AnalyticsSdk::RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> listener) {
    // There is one slot: a second request before the next frame replaces the first, whose listener
    // is then not called.
    trackingListener = std::move(listener);
}

void AnalyticsSdk::NewProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    Append("{\"category\":\"progression\",\"status\":" + std::to_string(static_cast<int>(status)) +
           ",\"progression01\":" + Quoted(progression01) + "}");
}

void AnalyticsSdk::NewDesignEvent(const std::string& eventId, float value) {
    Append("{\"category\":\"design\",\"event_id\":" + Quoted(eventId) + ",\"value\":" + Number(value) + "}");
}

void AnalyticsSdk::Append(const std::string& line) {
    if (settings.eventFile.empty()) return;
    std::string text = ReadAll(settings.eventFile);
    text += line + "\n";
    if (text.size() > settings.maxFileBytes) {
        // The oldest whole lines go; a line alone larger than the limit is not kept at all.
        size_t cut = text.size() - settings.maxFileBytes;
        // The search starts one byte before the cut, so a cut that falls exactly between two lines
        // drops no extra line. For a limit of 10 and the 13 bytes "aaaa\nbbbb\ncc\n" the cut is 3,
        // the newline is found at 4 and 5 bytes go, leaving 8.
        size_t end = text.find('\n', cut == 0 ? 0 : cut - 1);
        size_t drop = end == std::string::npos ? text.size() : end + 1;
        text.erase(0, drop);
        // The request in flight no longer matches the file's start: what it carries is only
        // taken out if it is still there.
        postedBytes = postedBytes > drop ? postedBytes - drop : 0;
        if (!trimLogged) {
            trimLogged = true;
            Log::Plain("analytics: the event file reached " + std::to_string(settings.maxFileBytes) +
                       " bytes; the oldest events make room for new ones");
        }
    }
    if (!WriteAll(settings.eventFile, text)) {
        if (!fileFailureLogged) {
            fileFailureLogged = true;
            Log::Error("analytics: could not write the event file " + settings.eventFile.string());
        }
        return;
    }
    fileFailureLogged = false;
}

std::vector<std::string> AnalyticsSdk::PendingEvents() const {
    std::vector<std::string> lines;
    if (settings.eventFile.empty()) return lines;
    std::istringstream in(ReadAll(settings.eventFile));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

void AnalyticsSdk::BeginFrame() {
    if (trackingListener) {
        auto listener = std::move(trackingListener);
        // The slot is emptied before the call, so a listener may ask again from inside it; that
        // request is answered in the next frame.
        trackingListener = nullptr;
        listener(settings.trackingAnswer);
    }
    if (posting) {
        if (request.IsDone()) FinishPost();
        // No new post starts in the frame that finishes one, so `request` is never replaced while
        // in use.
        return;
    }
    if (!settings.collector.empty() && !settings.eventFile.empty() && Time::UnscaledTime() >= nextPostAt)
        StartPost();
}

void AnalyticsSdk::StartPost() {
    std::string text = ReadAll(settings.eventFile);
    if (text.empty()) return;
    // The size has to be taken before the text is moved into the request.
    postedBytes = text.size();
    request = WebRequest::Post(settings.collector, std::move(text), "application/x-ndjson");
    request.Send();
    posting = true;
}

void AnalyticsSdk::FinishPost() {
    posting = false;
    if (request.Result() != WebResult::Success) {
        if (!postFailureLogged) {
            postFailureLogged = true;
            Log::Error("analytics: events not sent, kept for later: " + request.Error());
        }
        // Only a failure sets a waiting time; after a success the next frame may post again.
        nextPostAt = Time::UnscaledTime() + settings.retrySeconds;
        request = WebRequest();
        return;
    }
    postFailureLogged = false;
    // Read again, since events may have been appended while the request was under way. With 100
    // bytes posted and 140 now in the file, the last 40 stay for the next post.
    std::string text = ReadAll(settings.eventFile);
    size_t taken = std::min(postedBytes, text.size());
    // Each event ends in one newline, so the newlines in the removed part are the number of events
    // sent.
    for (size_t i = 0; i < taken; ++i)
        if (text[i] == '\n') ++sent;
    text.erase(0, taken);
    if (!WriteAll(settings.eventFile, text) && !fileFailureLogged) {
        fileFailureLogged = true;
        Log::Error("analytics: could not write the event file " + settings.eventFile.string());
    }
    postedBytes = 0;
    request = WebRequest();
}
