#pragma once
// The highway's traffic: a small pool of cars recycled around the camera. The pool is built in
// three waves during the first minute and a quarter of a ride (five cars at once, four more
// after 30 s, five more after 70 s; no car is made after that or ever destroyed), and every
// frame of a running ride each car that has fallen more than 15 behind the camera, or run more
// than 325 ahead of it, is put back into a random lane 100 to 299 ahead.

#include "platform/engine/Engine.h"

#include <cstdint>
#include <vector>

class BoxCollider;
class KQ_TrafficCar;

// One car model of the traffic and how many copies CreateTraffic makes of it.
struct TrafficCars {
    Prefab trafficCar;
    int32_t frequence = 1;
};

class KQ_TrafficPooling : public Component {
    PR_COMPONENT(KQ_TrafficPooling, Component)
public:
    // The waves take the templates 0 to 8; more are only used by CreateTraffic.
    static constexpr size_t WaveTemplates = 9;

    // The registered pool, or the one found in the loaded scenes.
    // The pool registered in the running engine, or the one found in the loaded scene.
    static KQ_TrafficPooling* Instance();

    Ref<GameObject> reference;                    // cars are recycled around it; none: the main camera
    std::vector<Ref<GameObject>> lines;           // lane markers, left to right; a lane is its marker's x
    std::vector<TrafficCars> trafficCars;         // the car templates
    std::vector<Ref<KQ_TrafficCar>> _trafficCars; // the pool

    // The ride runs: the gameplay handler's started flag.
    bool animateNow() const;

    // The timed routine that builds the pool in its three waves.
    Routine CreateTrafficCars();
    // Builds the pool at once: `frequence` copies of every template in order.
    void CreateTraffic();
    void AnimateTraffic();
    void ReAlignTraffic(KQ_TrafficCar* car);
    // Whether the look-ahead volume of another active pooled car reaches into `volume`.
    bool CheckIfClipping(const BoxCollider* volume) const;

    // The world x of lane `index`; false (logged) when the lane or its marker is missing.
    bool LaneX(int index, float& x) const;
    int LaneCount() const { return static_cast<int>(lines.size()); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Copies template `index` where the template places it, pools it and hides it.
    void AddCopy(size_t index);
    // Logs, once, what the template list lacks for the waves.
    void CheckTemplates();

    std::vector<bool> unusable; // templates found broken, reported once and skipped since
};
