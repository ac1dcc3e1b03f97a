// How much riding one CPU second simulates: the city ride, headless, with the autopilot. Once
// early in the ride (five traffic cars) and once with the whole traffic pool (fourteen cars,
// there from 70 s on). The checkpoint ride likewise, early on and 40 s in (a dozen chunks laid).

#include "content/Autopilot.h"
#include "content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "ride/KQ_TrafficPooling.h"

#include <benchmark/benchmark.h>

namespace {

void RideHeadless(benchmark::State& state, float warmUpSeconds, const char* scene = "city") {
    auto prefs = PreferenceStore::OpenInMemory();
    PreferenceStore::SetCurrent(prefs.get());
    Engine engine;
    // As a headless run sets it up: injected input only, no window.
    engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
    auto renderer = std::make_unique<Renderer>();
    renderer->buildHeadlessFrames = false;
    engine.InstallSystem(std::move(renderer));
    Content::Register(engine);
    engine.LoadSceneNow(scene);
    Autopilot::Start(engine);
    constexpr float dt = 1.f / 60;
    for (int i = 0; i < static_cast<int>(warmUpSeconds / dt); ++i)
        engine.Step(dt);
    long frames = 0;
    for (auto _ : state) {
        engine.Step(dt);
        ++frames;
    }
    // Simulated seconds per CPU second: the goal is 500 or more.
    state.counters["realtime_x"] = benchmark::Counter(frames * dt, benchmark::Counter::kIsRate);
    KQ_TrafficPooling* traffic = KQ_TrafficPooling::Instance();
    state.counters["traffic_cars"] = traffic ? static_cast<double>(traffic->_trafficCars.size()) : 0;
    PreferenceStore::SetCurrent(nullptr);
}

void BM_CityRideHeadless(benchmark::State& state) {
    RideHeadless(state, 5); // past the countdown, up to speed
}
BENCHMARK(BM_CityRideHeadless)->Unit(benchmark::kMicrosecond);

void BM_CityRideHeadlessFullTraffic(benchmark::State& state) {
    RideHeadless(state, 75);
}
BENCHMARK(BM_CityRideHeadlessFullTraffic)->Unit(benchmark::kMicrosecond);

void BM_CheckpointRideHeadless(benchmark::State& state) {
    RideHeadless(state, 5, "Level1");
}
BENCHMARK(BM_CheckpointRideHeadless)->Unit(benchmark::kMicrosecond);

void BM_CheckpointRideHeadlessLater(benchmark::State& state) {
    RideHeadless(state, 40, "Level1");
}
BENCHMARK(BM_CheckpointRideHeadlessLater)->Unit(benchmark::kMicrosecond);

} // namespace
