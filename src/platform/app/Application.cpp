/*
 * Keeps the identity, the quit request with its exit code and the headless flag in one state
 * object per run, reached through the RunContext helpers. Getters fall back on default values, and
 * setters write only when they are handed a state. DataDirectory stands apart: it depends on where
 * the executable lies and is worked out once per process.
 */
#include "platform/app/Application.h"

#include "platform/engine/RunContext.h"

#include <atomic>
#include <filesystem>

namespace {
struct ApplicationState {
    std::string identifier = "com.pedalrush.game";
    std::string version = "0.1.0";
    std::atomic<bool> quit{false}; // may be asked for from another thread
    std::atomic<int> exitCode{0};
    bool headless = true;
};
const ApplicationState& Read() {
    return RunStateOrDefaults<ApplicationState>();
}
} // namespace

namespace Application {
std::string Identifier() {
    return Read().identifier;
}
std::string Version() {
    return Read().version;
}
std::string PlatformName() {
    return "Linux";
}
void SetIdentity(const std::string& id, const std::string& v) {
    if (ApplicationState* s = RunStateToChange<ApplicationState>("Application::SetIdentity")) {
        s->identifier = id;
        s->version = v;
    }
}
void Quit(int code) {
    if (ApplicationState* s = RunStateToChange<ApplicationState>("Application::Quit")) {
        // Stored before the flag, so a thread that sees the quit request also finds its exit code
        // in place.
        s->exitCode = code;
        s->quit = true;
    }
}
bool QuitRequested() {
    return Read().quit;
}
int ExitCode() {
    return Read().exitCode;
}
void ResetQuit() {
    if (ApplicationState* s = RunState<ApplicationState>()) {
        s->quit = false;
        s->exitCode = 0;
    }
}
bool IsHeadless() {
    return Read().headless;
}
void SetHeadless(bool h) {
    if (ApplicationState* s = RunStateToChange<ApplicationState>("Application::SetHeadless")) s->headless = h;
}
} // namespace Application

namespace Application {
std::string DataDirectory() {
    // Where the executable is cannot change while it runs.
    static const std::string found = [] {
        namespace fs = std::filesystem;
        std::error_code error;
        // The link names the running binary itself, so neither the working directory nor argv[0]
        // matters.
        fs::path exe = fs::read_symlink("/proc/self/exe", error);
        if (error) return std::string();
        fs::path data = (exe.parent_path() / PR_DATA_FROM_BIN).lexically_normal();
        // An empty result is kept too: a folder created later goes unnoticed until the next start.
        return fs::is_directory(data, error) ? data.string() : std::string();
    }();
    return found;
}
} // namespace Application
