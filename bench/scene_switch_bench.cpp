// The main-thread work of going from the garage into a ride once the loading screen has been
// shown its full time: the frame in which the ride replaces the garage (the garage's objects
// go, the ride scene is built and wakes) and the ride's first frame (every component starts).
// The goal is under 100 ms for the two together, also for the run's first switch (reported
// apart: it also builds what later switches find ready).

#include "content/Content.h"
#include "content/garage/LoadingScreen.h"
#include "core/SceneLoader.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr float Dt = 1.f / 60;

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The garage's own loading screen, or the template's when the garage has none.
SceneLoader* LoadingScreenOf(Engine& engine) {
    if (auto* loader = engine.FindObjectOfType<SceneLoader>(true)) return loader;
    GameObject* screen = LoadingScreen::Build(nullptr);
    return screen ? screen->GetComponent<SceneLoader>() : nullptr;
}

void BM_GarageToRideSwitch(benchmark::State& state, const std::string& ride) {
    Log::SetConsoleEnabled(false); // a line per scene load
    auto prefs = PreferenceStore::OpenInMemory();
    PreferenceStore::SetCurrent(prefs.get());
    Engine engine;
    // As a headless run sets it up: injected input only, no window.
    engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
    auto renderer = std::make_unique<Renderer>();
    renderer->buildHeadlessFrames = false;
    engine.InstallSystem(std::move(renderer));
    Content::Register(engine);
    // From launch, so the run's services are there as in a game.
    engine.LoadSceneNow(engine.SceneNameAt(0));
    for (int i = 0; i < 60; ++i)
        engine.Step(Dt);
    double switchFrames = 0, firstFrames = 0, cold = -1, objects = 0;
    for (auto _ : state) {
        engine.LoadSceneNow("Garage");
        engine.Step(Dt);
        SceneLoader* loader = LoadingScreenOf(engine);
        if (!loader) {
            state.SkipWithError("no loading screen");
            break;
        }
        loader->gameObject->SendMessage("SetSceneName", ride);
        loader->gameObject->SetActive(true);
        // The timed part, up to the frame that reaches the full time.
        Ref<SceneLoader> watched(loader);
        for (int i = 0; i < 600 && watched && watched->sceneLoaderEnabledTime + Dt < watched->waitTimeToLoad;
             ++i)
            engine.Step(Dt);
        auto start = std::chrono::steady_clock::now();
        engine.Step(Dt);
        auto switched = std::chrono::steady_clock::now();
        engine.Step(Dt);
        auto end = std::chrono::steady_clock::now();
        if (engine.ActiveScene().name != ride) {
            state.SkipWithError("the ride did not replace the garage");
            break;
        }
        objects = static_cast<double>(engine.Objects().size());
        switchFrames += Seconds(switched - start);
        firstFrames += Seconds(end - switched);
        // The first switch of the run also makes what later ones find ready (sounds, meshes).
        if (cold < 0) cold = Seconds(end - start);
        state.SetIterationTime(Seconds(end - start));
    }
    double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["switch_frame_ms"] = 1000 * switchFrames / n;
        state.counters["first_ride_frame_ms"] = 1000 * firstFrames / n;
        state.counters["first_switch_of_run_ms"] = 1000 * cold;
        state.counters["ride_objects"] = objects;
    }
    PreferenceStore::SetCurrent(nullptr);
}

BENCHMARK_CAPTURE(BM_GarageToRideSwitch, island, std::string("island"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GarageToRideSwitch, city, std::string("city"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GarageToRideSwitch, desert, std::string("desert"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
