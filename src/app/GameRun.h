#pragma once
// Running the game once, as the command line asks.

#include <cstdint>
#include <string>

struct RunOptions {
    bool headless = false;
    long frames = -1;    // -1: no limit
    double seconds = -1; // -1: no limit
    double dt = 1.0 / 60;
    uint32_t seed = 1;
    std::string dataDir;
    std::string scene;
    std::string script;
    std::string screenshot;  // save the last frame as a PNG
    bool autoplay = false;   // ride with the autopilot and print a summary
    bool frameStats = false; // print frame-rate, start-up and memory figures at the end (turns vsync off)
    bool listNotifications = false; // print the scheduled notifications and stop

    bool offline = false;           // no web request is made; the network reads as not reachable
    std::string contentAddress;     // the host of the maker's documents, instead of the setting's
    std::string analyticsCollector; // where the analytics events are posted; none: kept on disk
};

// What the process's exit code says.
namespace ExitCode {
constexpr int Fine = 0;
constexpr int ScriptFailed = 1;  // an automation step or expectation failed
constexpr int BadInput = 2;      // the command line, a script, the data folder or a screenshot
constexpr int DisplayLost = 3;   // the window system went away under the window
constexpr int Interrupted = 128; // plus the signal: 130 for SIGINT, 143 for SIGTERM
} // namespace ExitCode

// Runs the game and returns the process exit code.
int RunGame(const RunOptions& options);
// The automation steps and the exit codes, for --help.
std::string ScriptUsage();
std::string ExitCodeUsage();
