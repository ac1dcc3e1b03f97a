#include "app/GameRun.h"

#include "app/FrameStats.h"
#include "app/Presentation.h"
#include "content/Autopilot.h"
#include "content/Content.h"
#include "core/ContentSettings.h"
#include "core/PlayerSettings.h"
#include "platform/app/Application.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/NotificationSchedule.h"
#include "platform/store/PreferenceStore.h"

#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// Gives the memory the allocator holds free back to the system (glibc; elsewhere nothing).
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
volatile std::sig_atomic_t interrupted = 0; // the signal that asked the game to stop

void OnSignal(int signal) {
    interrupted = signal;
    std::signal(signal, SIG_DFL); // a second one ends a shutdown that hangs
}

// Xlib calls this once the X server is gone: nothing can be drawn or closed cleanly any more.
// Every saved value is already on disk; what the script printed goes out first.
void OnDisplayLost() {
    std::cout.flush();
    std::_Exit(ExitCode::DisplayLost);
}

// Why a screenshot cannot be saved at `path`, found before the run starts; empty when it can.
std::string ScreenshotPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "'" + path + "' is a folder";
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) return "there is no folder '" + folder.string() + "'";
    if (::access(folder.c_str(), W_OK) != 0) return "the folder '" + folder.string() + "' cannot be written";
    return {};
}

int Refuse(const std::string& why) {
    std::cerr << "pedal-rush: " << why << "\n";
    return ExitCode::BadInput;
}

// Prints the notifications the saved data holds, one a line; what cannot be read is named on
// standard error and the rest is still listed.
int ListNotifications(const PreferenceStore& store) {
    std::string problem;
    for (const ScheduledNotification& n : NotificationSchedule::Saved(store, problem))
        std::cout << NotificationSchedule::Line(n) << "\n";
    std::cout.flush();
    if (!problem.empty()) std::cerr << "pedal-rush: " << problem << "\n";
    return ExitCode::Fine;
}
} // namespace

std::string ScriptUsage() {
    return ScriptRunner::Usage() + PresentationStepsUsage();
}

std::string ExitCodeUsage() {
    return R"(Exit codes:
  0    the run ended as asked (its limit, the script's end, the ride's end, the player)
  1    a script step or expectation failed
  2    bad input: the command line, a script that does not pass its checks, an unknown
       scene, a data folder that cannot be used, a screenshot that cannot be saved
  3    the window system went away (the X connection was lost)
  130  stopped by SIGINT (Ctrl+C), 143 stopped by SIGTERM; saved values are kept
)";
}

int RunGame(const RunOptions& options) {
    interrupted = 0;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A write to a connection whose other end went (the display server, a closed pipe on
    // standard output) fails with an error the game handles; it must not end the game
    // silently, before what it has to say and save.
    std::signal(SIGPIPE, SIG_IGN);
    SetDisplayLostAction(OnDisplayLost);

    if (!options.screenshot.empty()) {
        if (options.headless) return Refuse("--screenshot needs a window; it cannot be used with --headless");
        std::string problem = ScreenshotPathProblem(options.screenshot);
        if (!problem.empty()) return Refuse("no screenshot can be saved: " + problem);
    }

    std::filesystem::path dataDir = options.dataDir.empty() ? PreferenceStore::DefaultDirectory()
                                                            : std::filesystem::path(options.dataDir);
    auto opened = PreferenceStore::Open(dataDir);
    if (!opened.Ok()) return Refuse(opened.error);
    if (options.listNotifications) return ListNotifications(*opened.store);
    // Before the engine, so that the store stays current while the engine's shutdown saves.
    PreferenceStore::CurrentScope currentStore(*opened.store);

    Engine engine;
    Application::SetIdentity("com.pedalrush.game", PR_VERSION); // kept by the engine
    engine.random.Seed(options.seed);
    PresentationOptions look;
    look.windowed = !options.headless;
    look.vsync = !options.frameStats;
    look.fullScreen = PlayerSettings::Saved(false).fullscreen; // PlayerSettings reports bad values
    bool windowed = SetUpPresentation(engine, look);
    Application::SetHeadless(!windowed);
    Content::Register(engine);
    Network::SetOffline(options.offline);
    ReadContentSettings();
    if (!options.contentAddress.empty()) ContentSettings::Instance().contentAddress = options.contentAddress;
    AnalyticsSdkSettings analytics;
    analytics.eventFile = dataDir / AnalyticsSdk::FileName;
    analytics.collector = options.analyticsCollector;
    AnalyticsSdk::Get().Configure(analytics);
    if (!options.screenshot.empty() && !windowed)
        return Refuse("no screenshot: there is no window (run with a display, e.g. under xvfb-run)");

    std::string first = options.scene.empty() ? engine.SceneNameAt(0) : options.scene;
    if (!engine.HasScene(first)) {
        std::string known;
        for (int i = 0; i < engine.SceneCount(); ++i)
            known.append(" ").append(engine.SceneNameAt(i));
        return Refuse("there is no scene named '" + first + "'. Scenes:" + known);
    }

    std::unique_ptr<ScriptRunner> runner;
    if (!options.script.empty()) {
        runner = std::make_unique<ScriptRunner>(engine, *opened.store, std::cout);
        RegisterPresentationSteps(*runner);
        if (!runner->LoadFile(options.script)) return Refuse(runner->Error());
    }

    engine.LoadSceneNow(first);
    Ref<Autopilot> autopilot;
    if (options.autoplay) autopilot = Autopilot::Start(engine);
    float dt = static_cast<float>(options.dt);
    int exitCode = ExitCode::Fine;
    FrameStats stats(options.frameStats);
    // Why the run ends, or empty while it goes on.
    auto stopReason = [&]() -> std::string {
        if (interrupted) {
            exitCode = ExitCode::Interrupted + interrupted;
            return "interrupted";
        }
        // What another copy of the game saved since the last frame.
        opened.store->Refresh();
        if (runner) {
            ScriptRunner::Status s = runner->Advance();
            if (s == ScriptRunner::Status::Failed) {
                std::cerr << "pedal-rush: script failed at " << runner->Error() << "\n";
                exitCode = ExitCode::ScriptFailed;
                return "script-failed";
            }
            if (s == ScriptRunner::Status::Done) return "script";
        }
        if (autopilot && autopilot->Finished()) return "ride";
        if (options.frames >= 0 && engine.time.frameCount >= options.frames) return "frames";
        if (options.seconds >= 0 && engine.time.unscaledTime + 1e-9 >= options.seconds) return "seconds";
        if (PlayerQuit(engine)) return "quit";
        if (Application::QuitRequested()) {
            exitCode = Application::ExitCode();
            return "quit";
        }
        return {};
    };
    // Building a scene leaves a heap of freed scratch memory (meshes, sounds, templates) that
    // the allocator would keep for the rest of the run: it is handed back once the new scene
    // has run its first frames.
    int framesUntilTrim = -1;
    EventConnection trimAfterLoad =
        engine.sceneLoaded.Connect([&](const SceneInfo&) { framesUntilTrim = 3; });
    std::string endedBy;
    auto lastFrame = std::chrono::steady_clock::now();
    while ((endedBy = stopReason()).empty()) {
        if (windowed) {
            // A window runs on the clock; headless runs use the fixed frame time.
            auto now = std::chrono::steady_clock::now();
            engine.Step(std::chrono::duration<float>(now - lastFrame).count());
            lastFrame = now;
        } else {
            engine.Step(dt);
        }
        stats.FrameDone();
        if (framesUntilTrim >= 0 && framesUntilTrim-- == 0) ReturnFreedMemory();
    }
    if (endedBy == "interrupted")
        Log::Plain("stopped by ", interrupted == SIGINT ? "SIGINT" : "SIGTERM",
                   "; every saved value is kept");
    if (!options.screenshot.empty() && exitCode == ExitCode::Fine) {
        int failedBefore = FailedScreenshots(engine);
        bool saved = TakeScreenshot(engine, options.screenshot);
        if (saved) {
            engine.Step(1.f / 60); // the picture is written once this frame is drawn
            saved = FailedScreenshots(engine) == failedBefore;
        }
        if (!saved) {
            std::cerr << "pedal-rush: the screenshot could not be saved to '" << options.screenshot
                      << "' (see the error log)\n";
            exitCode = ExitCode::BadInput;
        }
    }
    if (autopilot) std::cout << autopilot->Summary(endedBy) << std::endl;
    if (options.frameStats) std::cout << stats.Json(windowed) << std::endl;
    return exitCode;
}
