// Physics speed on a ride-sized scene. Goal: one fixed step of a highway ride (road pieces,
// 200 coin triggers, 12 traffic cars with look-ahead volumes, the player's bike with its pickup
// volume, three near-miss rays) in at most 0.5 ms, so 50 steps a second leave the frame alone.
// With pickups on every road piece (about 450 colliders, most of them triggers) and the bike's
// four wheel rays as well, a step should cost little more: a ray pays for the few things that
// moved, not for every collider.

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kDt = 1.f / 50;

BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size,
                 Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

struct RideScene {
    Engine engine;
    Rigidbody* bike = nullptr;
    std::vector<Rigidbody*> cars;

    explicit RideScene(int pickups = 200) {
        engine.time.fixedDeltaTime = kDt;
        for (int i = 0; i < 10; ++i)
            Box("road", {0, -0.5f, i * 100.f}, {20, 1, 100});
        // Three lanes of pickups along the kilometre of road.
        float spacing = 900.f / static_cast<float>(pickups);
        for (int i = 0; i < pickups; ++i) {
            BoxCollider* coin = Box("coin", {(i % 3 - 1) * 3.f, 1, 10.f + i * spacing}, {0.6f, 0.6f, 0.2f});
            coin->isTrigger = true;
        }
        for (int i = 0; i < 12; ++i) {
            GameObject* car = GameObject::Create("car");
            car->layer = PhysicsLayers::TrafficCar;
            car->transform.SetPosition({(i % 4 - 1.5f) * 3.f, 0.75f, 30.f + i * 25.f});
            auto* body = car->AddComponent<Rigidbody>();
            body->constraints = RigidbodyConstraints::FreezePositionY |
                                RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
            Box("body", car->transform.Position(), {2, 1.5f, 4.5f}, &car->transform)->gameObject->layer =
                PhysicsLayers::TrafficCar;
            BoxCollider* volume = Box("TriggerVolume", car->transform.Position() + Vector3(0, 0, 6.75f),
                                      {3, 1.5f, 18}, &car->transform);
            volume->isTrigger = true;
            volume->gameObject->layer = PhysicsLayers::TrafficCarVolume;
            cars.push_back(body);
        }
        GameObject* player = GameObject::Create("bike");
        player->transform.SetPosition({0, 0.6f, 0});
        bike = player->AddComponent<Rigidbody>();
        bike->mass = 150;
        Box("frame", {0, 0.6f, 0}, {0.4f, 1.2f, 1.8f}, &player->transform);
        BoxCollider* reach = Box("pickup volume", {0, 0.6f, 0}, {1.5f, 2, 2.5f}, &player->transform);
        reach->isTrigger = true;
        engine.Step(kDt);
    }

    void Frame() {
        for (Rigidbody* car : cars)
            car->SetVelocity(Math::Lerp(car->Velocity(), Vector3(0, 0, 15), kDt * 3));
        bike->SetVelocity({bike->Velocity().x, bike->Velocity().y, 25});
        Vector3 from = bike->WorldCenterOfMass();
        int traffic = 1 << PhysicsLayers::TrafficCar;
        RaycastHit hit;
        Physics::Raycast(from, {-1, 0, 0}, hit, 2, traffic);
        Physics::Raycast(from, {1, 0, 0}, hit, 2, traffic);
        Physics::Raycast(from, {0, 0, 1}, hit, 40, traffic);
        engine.Step(kDt);
    }

    // As the bike feels the road: one ray down at each wheel before the step.
    void FrameWithWheelRays() {
        Vector3 centre = bike->Position();
        for (Vector3 wheel : {Vector3(-0.2f, 0.5f, 0.7f), Vector3(0.2f, 0.5f, 0.7f),
                              Vector3(-0.2f, 0.5f, -0.7f), Vector3(0.2f, 0.5f, -0.7f)})
            benchmark::DoNotOptimize(Physics::RaycastAll(centre + wheel, {0, -1, 0}, 1.2f));
        Frame();
    }
};

void BM_RideStep(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    RideScene scene;
    for (auto _ : state)
        scene.Frame();
    state.counters["colliders"] = static_cast<double>(scene.engine.System<PhysicsWorld>().ColliderCount());
}
BENCHMARK(BM_RideStep)->Unit(benchmark::kMicrosecond);

// Pickups on every road piece: about 450 colliders, 7 rays a step.
void BM_RideStepWithPickups(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    RideScene scene(414);
    for (auto _ : state)
        scene.FrameWithWheelRays();
    state.counters["colliders"] = static_cast<double>(scene.engine.System<PhysicsWorld>().ColliderCount());
}
BENCHMARK(BM_RideStepWithPickups)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    RideScene scene;
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 40));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

} // namespace
