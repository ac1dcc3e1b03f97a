#include "app/GameRun.h"

#include "app/Presentation.h"
#include "content/Autopilot.h"
#include "content/Content.h"
#include "platform/app/Application.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {
volatile std::sig_atomic_t interrupted = 0;

// Frame rate, time to the first frame and resident memory, for the benchmarks.
struct FrameStats {
    std::vector<float> frameSeconds;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    double firstFrameAt = -1; // seconds since the process started

    void FrameDone() {
        auto now = std::chrono::steady_clock::now();
        if (firstFrameAt < 0)
            firstFrameAt = SecondsSinceStart();
        else
            frameSeconds.push_back(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    static double SecondsSinceStart() {
        // The process's start time from /proc, so that loading the program counts too.
        std::ifstream stat("/proc/self/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), {});
        size_t close = all.rfind(')');
        std::istringstream rest(close == std::string::npos ? "" : all.substr(close + 2));
        std::string field;
        for (int i = 0; i < 19 && rest >> field; ++i) {
        }
        unsigned long long startTicks = 0;
        rest >> startTicks;
        std::ifstream up("/proc/uptime");
        double uptime = 0;
        up >> uptime;
        return uptime - double(startTicks) / double(sysconf(_SC_CLK_TCK));
    }
    static long ResidentKiB() {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
        return -1;
    }
    std::string Json(bool windowed) const {
        std::vector<float> sorted = frameSeconds;
        std::sort(sorted.begin(), sorted.end());
        double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        std::ostringstream out;
        out << "{\"windowed\":" << (windowed ? "true" : "false") << ",\"frames\":" << frameSeconds.size() + 1
            << ",\"median_fps\":" << (median > 0 ? 1.0 / median : 0) << ",\"first_frame_s\":" << firstFrameAt
            << ",\"rss_mib\":" << ResidentKiB() / 1024.0 << "}";
        return out.str();
    }
};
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

    std::filesystem::path dataDir = options.dataDir.empty() ? PreferenceStore::DefaultDirectory()
                                                            : std::filesystem::path(options.dataDir);
    auto opened = PreferenceStore::Open(dataDir);
    if (!opened.Ok()) {
        std::cerr << "pedal-rush: " << opened.error << "\n";
        return 2;
    }
    PreferenceStore::SetCurrent(opened.store.get());

    Engine engine;
    Application::SetIdentity("com.pedalrush.game", PR_VERSION); // kept by the engine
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
    FrameStats stats;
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
