#include "app/GameRun.h"

#include "app/FrameStats.h"
#include "app/Presentation.h"
#include "content/Autopilot.h"
#include "content/Content.h"
#include "platform/app/Application.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>

namespace {
volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) {
    interrupted = 1;
}
} // namespace

std::string ScriptUsage() {
    return ScriptRunner::Usage();
}

int RunGame(const RunOptions& options) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Application::SetIdentity("com.pedalrush.game", PR_VERSION);

    std::filesystem::path dataDir = options.dataDir.empty() ? PreferenceStore::DefaultDirectory()
                                                            : std::filesystem::path(options.dataDir);
    auto opened = PreferenceStore::Open(dataDir);
    if (!opened.Ok()) {
        std::cerr << "pedal-rush: " << opened.error << "\n";
        return 2;
    }
    PreferenceStore::SetCurrent(opened.store.get());

    Engine engine;
    engine.random.Seed(options.seed);
    PresentationOptions look;
    look.windowed = !options.headless;
    look.vsync = !options.frameStats;
    bool windowed = SetUpPresentation(engine, look);
    Application::SetHeadless(!windowed);
    Content::Register(engine);

    std::string first = options.scene.empty() ? engine.SceneNameAt(0) : options.scene;
    if (!engine.HasScene(first)) {
        std::cerr << "pedal-rush: there is no scene named '" << first << "'. Scenes:";
        for (int i = 0; i < engine.SceneCount(); ++i)
            std::cerr << " " << engine.SceneNameAt(i);
        std::cerr << "\n";
        return 2;
    }

    std::unique_ptr<ScriptRunner> runner;
    if (!options.script.empty()) {
        runner = std::make_unique<ScriptRunner>(engine, *opened.store, std::cout);
        RegisterPresentationSteps(*runner);
        if (!runner->LoadFile(options.script)) {
            std::cerr << "pedal-rush: " << runner->Error() << "\n";
            return 2;
        }
    }

    engine.LoadSceneNow(first);
    Ref<Autopilot> autopilot;
    if (options.autoplay) autopilot = Autopilot::Start(engine);
    float dt = static_cast<float>(options.dt);
    int exitCode = 0;
    FrameStats stats(options.frameStats);
    // Why the run ends, or empty while it goes on.
    auto stopReason = [&]() -> std::string {
        if (runner) {
            ScriptRunner::Status s = runner->Advance();
            if (s == ScriptRunner::Status::Failed) {
                std::cerr << "pedal-rush: script failed at " << runner->Error() << "\n";
                exitCode = 1;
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
        if (interrupted) return "interrupted";
        return {};
    };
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
    }
    if (!options.screenshot.empty() && exitCode == 0) {
        if (TakeScreenshot(engine, options.screenshot)) {
            engine.Step(windowed ? 1.f / 60 : dt); // the picture is written once this frame is drawn
        } else {
            std::cerr << "pedal-rush: no screenshot: there is no window (run with a display, e.g. under "
                         "xvfb-run)\n";
            exitCode = 1;
        }
    }
    if (autopilot) std::cout << autopilot->Summary(endedBy) << std::endl;
    if (options.frameStats) std::cout << stats.Json(windowed) << std::endl;
    PreferenceStore::SetCurrent(nullptr);
    return exitCode;
}
