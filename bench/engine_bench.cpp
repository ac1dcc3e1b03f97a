// Frame overhead of the engine: 1000 objects with 3 components each; every component has a
// per-frame update and one routine that waits a frame at a time.

#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : Component {
    PR_COMPONENT(Spinner, Component)
public:
    float angle = 0;
    long ticks = 0;
    void Start() override { StartRoutine(Tick()); }
    void Update() override { angle += Time::DeltaTime() * 3.f; }
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};
PR_DESCRIBE(Spinner) {}

void BM_FrameWith3000Components(benchmark::State& state) {
    Engine engine;
    constexpr int objects = 1000, perObject = 3;
    for (int i = 0; i < objects; ++i) {
        GameObject* o = GameObject::Create("o" + std::to_string(i));
        for (int c = 0; c < perObject; ++c)
            o->AddComponent<Spinner>();
    }
    engine.Step(1.f / 60); // starts everything
    for (auto _ : state)
        engine.Step(1.f / 60);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects * perObject,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith3000Components)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state)
        engine.Step(1.f / 60);
}
BENCHMARK(BM_EmptyFrame);

} // namespace
