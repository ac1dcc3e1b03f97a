#include "app/GameRun.h"

#include "content/Autopilot.h"
#include "content/Content.h"
#include "platform/app/Application.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

#include <csignal>
#include <filesystem>
#include <iostream>

namespace {
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }
} // namespace

std::string ScriptUsage() { return ScriptRunner::Usage(); }

int RunGame(const RunOptions& options) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Application::SetIdentity("com.pedalrush.game", PR_VERSION);
    Application::SetHeadless(true);
    if (!options.headless) {
        // The window arrives with the presentation layer; until then every run is headless.
        Log::Plain("no window support in this build: running headless");
    }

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
    Content::Register(engine);

    std::string first = options.scene.empty() ? engine.SceneNameAt(0) : options.scene;
    if (!engine.HasScene(first)) {
        std::cerr << "pedal-rush: there is no scene named '" << first << "'. Scenes:";
        for (int i = 0; i < engine.SceneCount(); ++i) std::cerr << " " << engine.SceneNameAt(i);
        std::cerr << "\n";
        return 2;
    }

    std::unique_ptr<ScriptRunner> runner;
    if (!options.script.empty()) {
        runner = std::make_unique<ScriptRunner>(engine, *opened.store, std::cout);
        if (!runner->LoadFile(options.script)) {
            std::cerr << "pedal-rush: " << runner->Error() << "\n";
            return 2;
        }
    }

    engine.LoadSceneNow(first);
    Ref<Autopilot> autopilot;
    if (options.autoplay) {
        GameObject* driver = engine.CreateObject("Autopilot");
        engine.DontDestroyOnLoad(driver);
        autopilot = driver->AddComponent<Autopilot>();
    }
    std::string endedBy = "seconds";
    float dt = static_cast<float>(options.dt);
    int exitCode = 0;
    for (;;) {
        if (runner) {
            ScriptRunner::Status s = runner->Advance();
            if (s == ScriptRunner::Status::Failed) {
                std::cerr << "pedal-rush: script failed at " << runner->Error() << "\n";
                exitCode = 1;
                break;
            }
            if (s == ScriptRunner::Status::Done) break;
        }
        if (autopilot && autopilot->Finished()) break;
        if (options.frames >= 0 && engine.time.frameCount >= options.frames) {
            endedBy = "frames";
            break;
        }
        if (options.seconds >= 0 && engine.time.unscaledTime + 1e-9 >= options.seconds) break;
        if (Application::QuitRequested()) {
            exitCode = Application::ExitCode();
            break;
        }
        if (interrupted) {
            endedBy = "interrupted";
            break;
        }
        engine.Step(dt);
    }
    if (autopilot) std::cout << autopilot->Summary(endedBy) << std::endl;
    PreferenceStore::SetCurrent(nullptr);
    return exitCode;
}
