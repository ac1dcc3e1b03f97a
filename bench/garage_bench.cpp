// The garage's main-thread costs, headless: building the scene (its share of the first frame
// after launch, goal with the rest of the start-up 0.4 s), one garage frame (goal 240 frames a
// second in a window, so well under 4 ms here), and switching from the garage to a ride (goal
// under 100 ms).

#include "content/Content.h"
#include "core/PrefKeys.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Headless {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    Headless() {
        PreferenceStore::SetCurrent(prefs.get());
        prefs->SetInt(PrefKeys::PrivacyPolicy, 1);
        engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
        auto renderer = std::make_unique<Renderer>();
        renderer->buildHeadlessFrames = true; // the frame a window would draw, without drawing it
        engine.InstallSystem(std::move(renderer));
        Content::Register(engine);
    }
    ~Headless() { PreferenceStore::SetCurrent(nullptr); }
};

// The first switch of the process, as after launch: nothing of the ride is built yet (the
// ride's meshes and sounds are made on first use). Registered first so that it runs first.
void BM_GarageToRideFirstTime(benchmark::State& state) {
    Headless h;
    for (auto _ : state) {
        state.PauseTiming();
        h.engine.LoadSceneNow("Garage");
        h.engine.Step(1.f / 60);
        state.ResumeTiming();
        h.engine.LoadSceneNow("city");
        h.engine.Step(1.f / 60);
    }
}
BENCHMARK(BM_GarageToRideFirstTime)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GarageBuild(benchmark::State& state) {
    Headless h;
    for (auto _ : state) {
        h.engine.LoadSceneNow("Garage");
        h.engine.Step(1.f / 60);
    }
}
BENCHMARK(BM_GarageBuild)->Unit(benchmark::kMillisecond);

void BM_GarageFrame(benchmark::State& state) {
    Headless h;
    h.engine.LoadSceneNow("Garage");
    for (int i = 0; i < 30; ++i)
        h.engine.Step(1.f / 60);
    for (auto _ : state)
        h.engine.Step(1.f / 60);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

void BM_GarageToRide(benchmark::State& state) {
    Headless h;
    for (auto _ : state) {
        state.PauseTiming();
        h.engine.LoadSceneNow("Garage");
        h.engine.Step(1.f / 60);
        state.ResumeTiming();
        h.engine.LoadSceneNow("city");
        h.engine.Step(1.f / 60);
    }
}
BENCHMARK(BM_GarageToRide)->Unit(benchmark::kMillisecond);

} // namespace
