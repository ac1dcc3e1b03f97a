#pragma once
// Puts traffic cars ahead of the player (the object tagged "Player") while it is switched on:
// every `interval` seconds of game time one copy of a template from `vehicles`, in a random lane,
// `spawnDistance` ahead, tagged "Traffic Car" and already driving. Cars left more than
// `removeDistance` behind the player are removed.

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

#include <vector>

class TrafficSpawner : public Component {
    PR_COMPONENT(TrafficSpawner, Component)
public:
    std::vector<Prefab> vehicles;
    std::vector<float> lanes{-3.f, 3.f}; // x of each lane
    float interval = 2.5f;
    float spawnDistance = 90;
    float removeDistance = 30;
    float carSpeed = 8; // m/s
    bool spawning = true;

    void SwitchOn() { spawning = true; }
    void SwitchOff() { spawning = false; }
    bool IsOn() const { return spawning; }
    int Spawned() const { return spawned; }

    void Update() override;

private:
    float timer = 0;
    int spawned = 0;
    std::vector<Ref<GameObject>> cars;
};
