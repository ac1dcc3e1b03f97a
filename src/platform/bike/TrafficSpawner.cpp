/*
 * Keeps a moving window of traffic around the player along z. Each Update first drops cars left
 * behind, then advances the timer and may add one car, so clean-up goes on while spawning is
 * switched off. Without a player neither happens.
 */
#include "platform/bike/TrafficSpawner.h"

#include "platform/bike/TrafficVehicle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

#include <algorithm>

PR_DESCRIBE(TrafficSpawner) {
    type.Operation("SwitchOn", &TrafficSpawner::SwitchOn);
    type.Operation("SwitchOff", &TrafficSpawner::SwitchOff);
    type.Property("spawning", &TrafficSpawner::spawning);
    type.Property("spawned", &TrafficSpawner::Spawned);
}

void TrafficSpawner::Update() {
    Engine& engine = Engine::Current();
    GameObject* player = GameObject::FindWithTag("Player");
    if (!player) return;
    float z = player->transform.Position().z;
    std::erase_if(cars, [&](const Ref<GameObject>& car) {
        // A car destroyed elsewhere leaves an empty reference, which is dropped without another
        // Destroy.
        if (!car) return true;
        if (car->transform.Position().z < z - removeDistance) {
            engine.Destroy(car.Get());
            return true;
        }
        return false;
    });
    // The timer holds its value while switched off, so switching on resumes a partly elapsed
    // interval.
    if (!spawning || vehicles.empty() || lanes.empty() || interval <= 0) return;
    timer += engine.time.deltaTime;
    if (timer < interval) return;
    // The overshoot is discarded, so a long frame yields one car, not several.
    timer = 0;
    const Prefab& prefab =
        vehicles[static_cast<size_t>(engine.random.Range(0, static_cast<int>(vehicles.size())))];
    float x = lanes[static_cast<size_t>(engine.random.Range(0, static_cast<int>(lanes.size())))];
    GameObject* car = engine.Instantiate(prefab, Vector3(x, 0, z + spawnDistance), Math::Identity());
    if (!car) return;
    car->tag = "Traffic Car";
    if (auto* drive = car->GetComponent<TrafficVehicle>()) {
        drive->speed = carSpeed;
        drive->active = true;
    }
    cars.push_back(car);
    ++spawned;
}
