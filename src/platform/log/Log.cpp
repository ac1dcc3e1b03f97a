/*
 * Keeps both logs in one process-wide store and sends each written line, under a single mutex, to
 * a bounded history, the live captures, standard error and an optional file. Write is where the
 * header's Plain and Error templates end up; the other functions change where lines go or read
 * them back. A Capture object holds only an id, and its lines sit in the store until its
 * destructor erases them. The verbose flag is an atomic outside the store, so asking for it takes
 * no lock.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <map>
#include <mutex>

namespace Log {
namespace {

struct Store {
    std::mutex mutex;
    std::vector<std::string> history[2];
    std::map<size_t, std::vector<std::string>[2]> captures;
    size_t nextCaptureId = 1;
    bool consoleEnabled = true;
    std::shared_ptr<spdlog::logger> plain;
    std::shared_ptr<spdlog::logger> error;
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;

    Store() {
        // One sink each: a sink carries its logger's pattern.
        plain = std::make_shared<spdlog::logger>("plain", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        error = std::make_shared<spdlog::logger>("error", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        plain->set_pattern("[%H:%M:%S.%e] %v");
        error->set_pattern("[%H:%M:%S.%e] error: %v");
        plain->set_level(spdlog::level::info);
        error->set_level(spdlog::level::info);
    }
};

Store& Instance() {
    static Store* store = new Store(); // never destroyed: logging may happen during static teardown
    return *store;
}

int Index(Channel channel) {
    // The same number picks a channel's slot in the history and in each capture.
    return channel == Channel::Plain ? 0 : 1;
}

std::atomic<bool> verbose{false};

} // namespace

void Write(Channel channel, std::string_view text) {
    Store& s = Instance();
    // Held to the end, so that lines from several threads land in the same order in the history,
    // the captures, the console and the file.
    std::lock_guard lock(s.mutex);
    int i = Index(channel);
    // The history is bounded so that a long ride does not grow memory without end.
    if (s.history[i].size() >= 100000) s.history[i].erase(s.history[i].begin(), s.history[i].begin() + 50000);
    // A write that finds 100000 lines first drops the oldest 50000, so this line becomes number
    // 50001.
    s.history[i].emplace_back(text);
    for (auto& [id, lines] : s.captures)
        lines[i].emplace_back(text);
    if (s.consoleEnabled) {
        if (channel == Channel::Plain)
            s.plain->info("{}", text);
        else
            s.error->error("{}", text);
    }
    if (s.file) {
        // The message goes straight to the sink with no logger between, so neither logger's
        // pattern applies and the level is what marks an error in the file.
        spdlog::details::log_msg msg("file",
                                     channel == Channel::Plain ? spdlog::level::info : spdlog::level::err,
                                     spdlog::string_view_t(text.data(), text.size()));
        s.file->log(msg);
        // Flushed line by line, so that the file already holds the last line if the process dies.
        s.file->flush();
    }
}

void SetConsoleEnabled(bool enabled) {
    Store& s = Instance();
    std::lock_guard lock(s.mutex);
    s.consoleEnabled = enabled;
}

void SetFile(const std::string& path) {
    Store& s = Instance();
    std::lock_guard lock(s.mutex);
    // Dropped before the new file is opened: if opening fails, the old file does not go on
    // receiving lines.
    s.file.reset();
    if (path.empty()) return;
    try {
        s.file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
    } catch (const std::exception& e) {
        // Goes to the logger directly, because Write would lock the mutex this function already
        // holds. The message therefore skips the history and appears even with the console copy
        // off.
        s.error->error("cannot open the log file {}: {}", path, e.what());
    }
}

void SetVerbose(bool on) {
    verbose = on;
}

bool Verbose() {
    return verbose;
}

std::vector<std::string> History(Channel channel) {
    Store& s = Instance();
    std::lock_guard lock(s.mutex);
    return s.history[Index(channel)];
}

void ClearHistory() {
    Store& s = Instance();
    std::lock_guard lock(s.mutex);
    s.history[0].clear();
    s.history[1].clear();
}

bool HistoryContains(Channel channel, std::string_view text) {
    Store& s = Instance();
    std::lock_guard lock(s.mutex);
    for (const auto& line : s.history[Index(channel)])
        if (line.find(text) != std::string::npos) return true;
    return false;
}

Capture::Capture() {
    RearmOnceSites();
    Store& s = Instance();
    std::lock_guard lock(s.mutex);
    id = s.nextCaptureId++;
    // Creates the entry with two empty lists; from here on Write appends to it.
    s.captures[id];
}

Capture::~Capture() {
    Store& s = Instance();
    std::lock_guard lock(s.mutex);
    s.captures.erase(id);
}

std::vector<std::string> Capture::Lines(Channel channel) const {
    Store& s = Instance();
    std::lock_guard lock(s.mutex);
    return s.captures[id][Index(channel)];
}

bool Capture::Contains(Channel channel, std::string_view text) const {
    return Count(channel, text) > 0;
}

// Counts lines, not occurrences: for "a", the lines "a b a" and "b" give 1. It searches a copy, so
// the lock is not held meanwhile.
int Capture::Count(Channel channel, std::string_view text) const {
    int n = 0;
    for (const auto& line : Lines(channel))
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// The last line gets its newline too: "a" and "b" give "a\nb\n", and no lines give an empty
// string.
static std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

std::string Capture::PlainText() const {
    return Join(Lines(Channel::Plain));
}
std::string Capture::ErrorText() const {
    return Join(Lines(Channel::Error));
}

} // namespace Log
