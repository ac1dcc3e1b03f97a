// pedal-rush: the game's executable. Parses the command line, opens the saved data, builds
// the engine with the game's content and runs frames until the game, a script or a limit
// ends the run.

#include "app/GameRun.h"
#include "platform/log/Log.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>

namespace {

// A whole number from `low` to `high`; anything else is refused with the bounds in words.
CLI::Validator WholeNumber(long long low, long long high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            long long value = 0;
            // from_chars takes no leading space or plus sign and stops at the first character it
            // cannot use, so "12x" parses as 12 with `end` short of the text. Comparing `end` with
            // the end of the text refuses it; a number too large for long long is refused through
            // `ec`.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && value >= low &&
                value <= high)
                return {};
            // A non-empty string is CLI11's sign of failure: the parse throws with this text, and
            // main prints it.
            return "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                   ", got " + text;
        },
        "");
}

// A finite number from `low` to `high`; `words` says so for a person.
CLI::Validator FiniteNumber(double low, double high, const std::string& words) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars also reads "inf", which an upper bound of HUGE_VAL would let through, so
            // isfinite has to refuse it. Exponents such as "1e-3" pass; "1/60" stops at the slash
            // and does not.
            bool fits = !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
                        std::isfinite(value) && value >= low && value <= high;
            return fits ? std::string() : "must be " + words + ", got " + text;
        },
        "");
}

// An http or https address with a host, made to end in "/" so that document names follow it.
CLI::Validator WebAddress() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::string lower;
            for (char c : text) {
                // Compared as unsigned, the bytes of a UTF-8 character (0x80 and up) are not
                // negative and so do not count as control characters. tolower needs the same cast.
                if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
                    return "must be an http or https address without spaces or control characters";
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            size_t scheme = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
            if (scheme == 0 || text.size() == scheme || text[scheme] == '/')
                return "must be an http or https address such as http://127.0.0.1:8765/, got " + text;
            if (text.back() != '/') text += '/';
            return {};
        },
        "");
}

} // namespace

// Each option writes into one RunOptions, and nothing is opened or run until the whole command
// line has passed its checks. An option left out keeps its default there; the -1 that means no
// limit cannot be typed, since the checks start at 0.
int main(int argc, char** argv) {
    RunOptions options;
    CLI::App cli{"Pedal Rush: ride a pedal bike down an endless highway.", "pedal-rush"};
    // Options copy these defaults when they are added, so this comes before them: "--seed 1 --seed
    // 2" runs with 2.
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast); // a later flag wins
    cli.set_version_flag("--version", std::string("pedal-rush ") + PR_VERSION);
    cli.add_flag("--headless", options.headless,
                 "run without a window or sound, with a fixed frame time, as fast as possible");
    // A trillion frames is five centuries at 60 a second: bound enough to read.
    cli.add_option("--frames", options.frames, "stop after N frames")
        ->check(WholeNumber(0, 1'000'000'000'000));
    cli.add_option("--seconds", options.seconds, "stop after S seconds (simulated when headless)")
        ->check(FiniteNumber(0, HUGE_VAL, "a finite number of 0 or more"));
    // The lower bound stays above 0 so that simulated time moves on and --seconds can be reached.
    // RunGame uses this value only when no window is open.
    cli.add_option("--dt", options.dt, "frame time in seconds for headless runs (default 1/60)")
        ->check(FiniteNumber(0.0001, 1, "a number from 0.0001 to 1 (seconds per frame)"));
    // The bounds are those of the uint32_t field, so 4294967296 is refused here.
    cli.add_option("--seed", options.seed, "seed of the random generator (default 1)")
        ->check(WholeNumber(0, UINT32_MAX));
    cli.add_option("--data-dir", options.dataDir,
                   "folder of the saved data (default $XDG_DATA_HOME/pedal-rush)");
    // Not checked here: scene names are known only once RunGame has registered the content, and it
    // refuses an unknown one.
    cli.add_option("--scene", options.scene, "start in this scene instead of the first one");
    cli.add_option("--script", options.script, "run an automation script (see below and the README)");
    cli.add_option("--screenshot", options.screenshot,
                   "save the last frame of the run as a PNG (needs a display, e.g. xvfb-run)");
    cli.add_flag(
        "--frame-stats", options.frameStats,
        "print one JSON line with the median frame rate, the time to the first frame and the memory in use");
    cli.add_flag(
        "--autoplay", options.autoplay,
        "ride with a simple autopilot until the ride ends or --seconds runs out, then print one JSON line");
    cli.add_flag("--offline", options.offline,
                 "make no web request (ad flags, promotions): the game plays with its built-in defaults");
    cli.add_option("--content-address", options.contentAddress,
                   "where the maker's documents are fetched from, e.g. http://127.0.0.1:8765/")
        ->check(WebAddress());
    cli.add_option("--analytics-collector", options.analyticsCollector,
                   "post the analytics events kept in the data folder to this address, e.g. "
                   "http://127.0.0.1:8766/collect")
        ->check(WebAddress());
    cli.add_flag("--notifications", options.listNotifications,
                 "print the scheduled notifications of the saved data, one a line (id, time in UTC, "
                 "channel, title, body, tab-separated), and stop");
    // Runs during the parse, so the log is already verbose when RunGame starts.
    cli.add_flag_callback(
        "--verbose", [] { Log::SetVerbose(true); },
        "also show the sound library's own messages (kept quiet otherwise)");
    cli.footer(ScriptUsage() + "\n" + ExitCodeUsage());
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports these by exception too, with code 0, and exit() prints their text. Real
        // errors return BadInput instead of the library's own code, as the help promises.
        if (e.get_exit_code() == 0) return cli.exit(e); // --help, --version
        std::cerr << "pedal-rush: " << e.what() << " (see --help)\n";
        return ExitCode::BadInput;
    }
    return RunGame(options);
}
