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
};

// Returns the process exit code: 0 fine, 1 a script expectation failed, 2 bad input.
int RunGame(const RunOptions& options);
std::string ScriptUsage();
