// pr_soak: memory over a long ride. Rides the city headless with the autopilot, set up as
// `pedal-rush --headless --autoplay --frame-stats` sets it up, and prints the resident memory
// and the heap in use after a warm-up, every ten ridden minutes, and at the end. Memory that
// grows with the frames shows as the bytes a frame at the end.
//
//   pr_soak [--hours H] [--scene NAME]      (default: an hour of the city)

#include "app/FrameStats.h"
#include "app/Presentation.h"
#include "content/Autopilot.h"
#include "content/Content.h"
#include "platform/app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

struct Memory {
    long residentKiB = 0;
    long heapKiB = 0; // bytes handed out by malloc and not yet freed
};

Memory Measure() {
    struct mallinfo2 info = mallinfo2();
    return {FrameStats::ResidentKiB(), static_cast<long>((info.uordblks + info.hblkhd) / 1024)};
}

void Print(const char* when, const Memory& m) {
    std::printf("%-14s rss %8.2f MiB   heap %8.2f MiB\n", when, m.residentKiB / 1024.0, m.heapKiB / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    double hours = 1;
    std::string scene = "city";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--hours" && i + 1 < argc) {
            hours = std::atof(argv[++i]);
        } else if (arg == "--scene" && i + 1 < argc) {
            scene = argv[++i];
        } else {
            std::cerr << "usage: pr_soak [--hours H] [--scene NAME]\n";
            return 2;
        }
    }
    if (!(hours > 0)) {
        std::cerr << "pr_soak: --hours must be more than 0\n";
        return 2;
    }

    char dirTemplate[] = "/tmp/pr-soak-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::cerr << "pr_soak: cannot make a data folder in /tmp\n";
        return 2;
    }
    std::filesystem::path dataDir = dirTemplate;
    int exitCode = 0;
    {
        auto opened = PreferenceStore::Open(dataDir);
        if (!opened.Ok()) {
            std::cerr << "pr_soak: " << opened.error << "\n";
            std::filesystem::remove_all(dataDir);
            return 2;
        }
        PreferenceStore::SetCurrent(opened.store.get());
        Engine engine;
        engine.random.Seed(1);
        SetUpPresentation(engine, PresentationOptions{});
        Application::SetHeadless(true);
        Content::Register(engine);
        if (!engine.HasScene(scene)) {
            std::cerr << "pr_soak: there is no scene named '" << scene << "'\n";
            exitCode = 2;
        } else {
            engine.LoadSceneNow(scene);
            Ref<Autopilot> autopilot = Autopilot::Start(engine);
            FrameStats stats(true);
            constexpr float dt = 1.f / 60;
            constexpr long warmUpFrames =
                2 * 60 * 60; // two minutes: past the countdown, the world streamed in
            constexpr long reportEvery = 10 * 60 * 60; // ten minutes
            const long frames = std::lround(hours * 3600 / dt);
            for (long i = 0; i < warmUpFrames; ++i) {
                engine.Step(dt);
                stats.FrameDone();
            }
            Memory start = Measure();
            Print("after warm-up", start);
            long ridden = 0;
            while (ridden < frames && !(autopilot && autopilot->Finished())) {
                engine.Step(dt);
                stats.FrameDone();
                if (++ridden % reportEvery == 0)
                    Print((std::to_string(ridden / 3600) + " min").c_str(), Measure());
            }
            Memory end = Measure();
            Print("end", end);
            if (ridden < frames) std::printf("the ride ended after %ld frames\n", ridden);
            std::printf(
                "grew over %ld frames: rss %+ld KiB (%+.3f bytes a frame), heap %+ld KiB (%+.3f bytes a "
                "frame)\n",
                ridden, end.residentKiB - start.residentKiB,
                ridden ? (end.residentKiB - start.residentKiB) * 1024.0 / ridden : 0.0,
                end.heapKiB - start.heapKiB, ridden ? (end.heapKiB - start.heapKiB) * 1024.0 / ridden : 0.0);
            if (autopilot) std::printf("%s\n", autopilot->Summary("soak").c_str());
            std::printf("%s\n", stats.Json(false).c_str());
        }
        PreferenceStore::SetCurrent(nullptr);
    }
    std::filesystem::remove_all(dataDir);
    return exitCode;
}
