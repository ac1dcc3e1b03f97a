// pedal-rush: the game's executable. Parses the command line, opens the saved data, builds
// the engine with the game's content and runs frames until the game, a script or a limit
// ends the run.

#include "app/GameRun.h"
#include "platform/log/Log.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    RunOptions options;
    CLI::App cli{"Pedal Rush: ride a pedal bike down an endless highway.", "pedal-rush"};
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast); // a later flag wins
    cli.set_version_flag("--version", std::string("pedal-rush ") + PR_VERSION);
    cli.add_flag("--headless", options.headless, "run without a window or sound, with a fixed frame time, as fast as possible");
    cli.add_option("--frames", options.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", options.seconds, "stop after S seconds (simulated when headless)")->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", options.dt, "frame time in seconds for headless runs (default 1/60)")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--seed", options.seed, "seed of the random generator (default 1)");
    cli.add_option("--data-dir", options.dataDir, "folder of the saved data (default $XDG_DATA_HOME/pedal-rush)");
    cli.add_option("--scene", options.scene, "start in this scene instead of the first one");
    cli.add_option("--script", options.script, "run an automation script (see the README)");
    cli.add_option("--screenshot", options.screenshot, "save the last frame of the run as a PNG (needs a display, e.g. xvfb-run)");
    cli.add_flag("--frame-stats", options.frameStats,
                 "print one JSON line with the median frame rate, the time to the first frame and the memory in use");
    cli.add_flag("--autoplay", options.autoplay,
                 "ride with a simple autopilot until the ride ends or --seconds runs out, then print one JSON line");
    cli.add_flag_callback("--verbose", [] { Log::SetVerbose(true); }, "also show the sound library's own messages (kept quiet otherwise)");
    cli.footer(ScriptUsage());
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    return RunGame(options);
}
