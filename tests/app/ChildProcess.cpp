/*
 * Starts a program with its output and errors on one pipe and gathers what it writes in memory.
 * The text grows only while a waiting call runs, since WaitUntil and Wait pull it in through
 * ReadSome. Wait also reaps the child and stores its exit code. From then on the process id may
 * belong to another program, so Signal and the destructor leave it alone once the code is set.
 */
#include "app/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Inherited entries named in the changes are dropped first and the new values appended after, so a
// changed variable appears once and one without a value is gone.
std::vector<std::string> ChangedEnvironment(const ChildProcess::Environment& changes) {
    std::vector<std::string> result;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& change : changes)
            replaced = replaced || change.first == name;
        if (!replaced) result.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) result.push_back(name + "=" + *value);
    return result;
}

// The pointers lead into the strings' own buffers, so the strings must outlive them unchanged.
// exec needs the null at the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& changes) {
    // Everything the child needs is built before fork: after it, only exec.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = ChangedEnvironment(changes);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    int fds[2];
    // The copies made by dup2 do not inherit close-on-exec, so the program keeps just its two
    // output streams.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        execvpe(argp[0], argp.data(), envp.data());
        // _exit skips the exit handlers and buffered output copied from the test process.
        _exit(127);
    }
    // While the parent held this write end open, reading would not reach the end of the output.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    readEnd = fds[0];
}

ChildProcess::~ChildProcess() {
    if (pid > 0 && !exitCode) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (readEnd >= 0) close(readEnd);
}

ChildProcess::Read ChildProcess::ReadSome(int timeoutMs) {
    if (readEnd < 0) return Read::End;
    pollfd p{readEnd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return Read::Nothing;
    char buffer[4096];
    ssize_t n = read(readEnd, buffer, sizeof buffer);
    if (n <= 0) {
        close(readEnd);
        readEnd = -1;
        return Read::End;
    }
    output.append(buffer, static_cast<size_t>(n));
    return Read::Data;
}

// For port 8080 the result runs from "http", four characters past the match, to the slash before
// the newline. An unfinished line gives an empty result.
std::string ServedAddress(const std::string& said) {
    const std::string lead = " at http://127.0.0.1:";
    const size_t at = said.find(lead);
    if (at == std::string::npos) return {};
    const size_t begin = at + 4, end = said.find('\n', begin);
    if (end == std::string::npos || said[end - 1] != '/') return {};
    const std::string port = said.substr(at + lead.size(), end - 1 - (at + lead.size()));
    if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos) return {};
    return said.substr(begin, end - begin);
}

bool ChildProcess::WaitForOutput(const std::string& text, double limitSeconds) {
    return WaitUntil([&](const std::string& out) { return out.find(text) != std::string::npos; },
                     limitSeconds);
}

bool ChildProcess::WaitUntil(const std::function<bool(const std::string&)>& done, double limitSeconds) {
    auto start = std::chrono::steady_clock::now();
    // The condition is tried once more after the limit or the end of output, as the last read may
    // have met it.
    while (!done(output))
        if (Since(start) > limitSeconds || ReadSome(100) == Read::End) return done(output);
    return true;
}

void ChildProcess::Signal(int signal) const {
    if (pid > 0 && !exitCode) kill(pid, signal);
}

int ChildProcess::Wait(double limitSeconds) {
    if (pid <= 0) return -1;
    auto start = std::chrono::steady_clock::now();
    while (!exitCode) {
        // Reading while waiting keeps the child from blocking on a full pipe.
        ReadSome(50);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else if (Since(start) > limitSeconds) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            exitCode = -1;
        }
    }
    // Takes what is still in the pipe, without waiting for more.
    while (ReadSome(0) == Read::Data) {
    }
    return *exitCode;
}
