#pragma once
// A program a test starts and talks to: its standard output and error come through one pipe,
// it can be sent signals, and it is killed and reaped if the test ends first.

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class ChildProcess {
public:
    // Environment changes: a value sets the variable, none removes it.
    using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

    // argv[0] is looked up on PATH unless it holds a slash.
    explicit ChildProcess(const std::vector<std::string>& argv, const Environment& changes = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid > 0; }
    // Reads output until it holds `text`; false if the child ends or `limitSeconds` pass first
    // (a guard against a child that hangs, not a measure of speed).
    bool WaitForOutput(const std::string& text, double limitSeconds = 60);
    // The same, until `done` says yes to the output so far.
    bool WaitUntil(const std::function<bool(const std::string&)>& done, double limitSeconds = 60);
    void Signal(int signal) const;
    // Waits for the child to end (killing it after `limitSeconds`) and reads the rest of its
    // output. The exit code, or -1 when it did not exit by itself.
    int Wait(double limitSeconds = 60);
    const std::string& Output() const { return output; }

private:
    enum class Read { Data, Nothing, End };
    Read ReadSome(int timeoutMs);
    pid_t pid = -1;
    int readEnd = -1;
    std::string output;
    std::optional<int> exitCode;
};

// The loopback address a content server said it serves at ("... at http://127.0.0.1:PORT/"
// ending its line), or empty when it said none.
std::string ServedAddress(const std::string& said);
