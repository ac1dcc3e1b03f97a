// How much riding one CPU second simulates: the city ride, headless, with the autopilot.

#include "content/Autopilot.h"
#include "content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CityRideHeadless(benchmark::State& state) {
    auto prefs = PreferenceStore::OpenInMemory();
    PreferenceStore::SetCurrent(prefs.get());
    Engine engine;
    // As a headless run sets it up: injected input only, no window.
    engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
    auto renderer = std::make_unique<Renderer>();
    renderer->buildHeadlessFrames = false;
    engine.InstallSystem(std::move(renderer));
    Content::Register(engine);
    engine.LoadSceneNow("city");
    Autopilot::Start(engine);
    constexpr float dt = 1.f / 60;
    for (int i = 0; i < 300; ++i)
        engine.Step(dt); // past the countdown, up to speed
    long frames = 0;
    for (auto _ : state) {
        engine.Step(dt);
        ++frames;
    }
    // Simulated seconds per CPU second: the goal is 500 or more.
    state.counters["realtime_x"] = benchmark::Counter(frames * dt, benchmark::Counter::kIsRate);
    PreferenceStore::SetCurrent(nullptr);
}
BENCHMARK(BM_CityRideHeadless)->Unit(benchmark::kMicrosecond);

} // namespace
