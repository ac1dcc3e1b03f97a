#pragma once
// The game's two logs: the plain log for information and the error log for failures.
// Both go to standard error and into an in-memory history that tests and automation
// scripts read back (`expect-log`). spdlog stays inside Log.cpp.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Log {

enum class Channel { Plain, Error };

void Write(Channel channel, std::string_view text);

template <typename... Args> std::string Concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

template <typename... Args> void Plain(const Args&... args) {
    Write(Channel::Plain, Concat(args...));
}
template <typename... Args> void Error(const Args&... args) {
    Write(Channel::Error, Concat(args...));
}

// Silences the console copy (the history keeps everything). Used by tests and by headless
// runs that print machine-readable output.
void SetConsoleEnabled(bool enabled);
// Also writes both logs to this file (appending); an empty path stops it.
void SetFile(const std::string& path);
// The player asked for verbose logs (--verbose): the libraries under the game (sound, ...) may
// then write their own diagnostics too; otherwise they are kept quiet.
void SetVerbose(bool verbose);
bool Verbose();

// Everything logged since the process started or since the last ClearHistory, one entry per line.
std::vector<std::string> History(Channel channel);
void ClearHistory();
bool HistoryContains(Channel channel, std::string_view text);

// Lets every once-per-site report (PR_REQUIRE, platform/log/Check.h) write again.
void RearmOnceSites();

// Collects what is logged while it lives; for tests. Starting one re-arms the once-per-site
// reports, so that it sees each site's first report whatever ran before it.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> Lines(Channel channel) const;
    bool Contains(Channel channel, std::string_view text) const;
    int Count(Channel channel, std::string_view text) const;
    std::string PlainText() const;
    std::string ErrorText() const;

private:
    size_t id;
};

} // namespace Log
