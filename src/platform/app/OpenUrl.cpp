/*
 * Hands a web or store link to the desktop's opener. OpenUrl filters the link by scheme and
 * control characters, then calls the launcher set for this run or, without one, DefaultLauncher.
 * That one only logs when the game is headless or the environment variable turns the browser off;
 * otherwise it starts xdg-open through SpawnDetached. The child is waited for on a detached
 * thread, so the game does not block until it exits.
 */
#include "platform/app/OpenUrl.h"

#include "platform/app/Application.h"
#include "platform/engine/RunContext.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char** environ;

namespace {
struct UrlLauncherSlot {
    Application::UrlLauncher launcher;
};

constexpr std::array<std::string_view, 3> kOpenedSchemes{"http", "https", "market"};

// The unsigned parameter matters: as a signed char, UTF-8 bytes from 0x80 up would be negative and
// count as below 0x20.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// The link as one log line: control characters show as \xNN.
std::string Printable(std::string_view url) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : url) {
        if (IsControl(c)) {
            out += "\\x";
            // High four bits first, then the low ones: a newline, 0x0a, comes out as \x0a.
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool DefaultLauncher(const std::string& url) {
    if (Application::IsHeadless()) {
        Log::Plain("open link: ", url, " (not opened: the game runs headless)");
        return true;
    }
    // Unset, empty and "0" leave the browser on; another value turns it off and still reports
    // success, as the headless case does.
    if (const char* off = std::getenv(Application::NoBrowserVariable);
        off && *off && std::strcmp(off, "0") != 0) {
        Log::Plain("open link: ", url, " (not opened: ", Application::NoBrowserVariable, " is set)");
        return true;
    }
    std::string why;
    // The link travels as one argument, not as part of a shell command line, so an '&' in it needs
    // no quoting here. Success means that the opener was started; its exit status is not looked
    // at.
    if (Application::SpawnDetached({"xdg-open", url}, why) < 0) {
        Log::Error("open link: ", url, " could not be opened: ", why);
        return false;
    }
    Log::Plain("open link: ", url);
    return true;
}

// Waits for the child on a thread of its own, so that it leaves no zombie behind.
void Reap(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            // A signal can interrupt the wait with EINTR, and giving up then would leave the child
            // uncollected.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& e) {
        Log::Error("open link: no thread to wait for the opener (", e.what(),
                   "); it stays a zombie until the game ends");
    }
}
} // namespace

namespace Application {

bool IsOpenableUrl(std::string_view url) {
    size_t colon = url.find(':');
    // Something must follow the colon, so a bare "https:" is refused.
    if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
    std::string scheme(url.substr(0, colon));
    // Lowercased before the comparison, so "HTTPS:" matches the table too.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The scheme starts the link, so an accepted one never reads as an option of the opener.
    if (std::find(kOpenedSchemes.begin(), kOpenedSchemes.end(), scheme) == kOpenedSchemes.end()) return false;
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("open link: '", Printable(url), "' is not opened: only http, https and market links are");
        return false;
    }
    const UrlLauncherSlot& slot = RunStateOrDefaults<UrlLauncherSlot>();
    return slot.launcher ? slot.launcher(url) : DefaultLauncher(url);
}

void SetUrlLauncher(UrlLauncher launcher) {
    if (auto* slot = RunStateToChange<UrlLauncherSlot>("Application::SetUrlLauncher"))
        slot->launcher = std::move(launcher);
}

pid_t SpawnDetached(const std::vector<std::string>& argv, std::string& why) {
    if (argv.empty() || argv[0].empty()) {
        why = "no program to start";
        return -1;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The spawn call finds the end of the list by this null. The other pointers borrow the strings
    // of `argv`, which outlive the call.
    args.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Its own session: Ctrl+C in the game's terminal does not reach it. Signals the game
    // ignores or blocks are back to normal for it.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGPIPE, SIGCHLD, SIGHUP})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The mask and the default signals set above take effect only through their flags here.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    // Looks the program up in PATH and returns the error number directly, which is why `failed`
    // and not errno goes to strerror.
    int failed = posix_spawnp(&pid, args[0], &files, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        why = "cannot start " + argv[0] + ": " + std::strerror(failed);
        return -1;
    }
    // The waiting thread may collect the child before the caller sees the pid, so the number
    // proves the start but may no longer name a live process.
    Reap(pid);
    return pid;
}

} // namespace Application
