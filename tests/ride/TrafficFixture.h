#pragma once
// The test ride with traffic: lane markers, a main camera that stays where a test puts it, and a
// traffic pool of nine plain cars (a 2 x 1.5 x 4.5 box body, four wheels, head, brake and
// indicator lamps, a top speed of 20 m/s).

#include "ride/KQ_TrafficCar.h"
#include "ride/KQ_TrafficPooling.h"
#include "ride/RideFixture.h"

#include "content/audio/GameClips.h"
#include "platform/render/Light.h"

#include <string>
#include <vector>

inline Prefab TestTrafficCar(const std::string& name, float topSpeed = 20) {
    return Prefab(name, [name, topSpeed] {
        GameObject* root = GameObject::Create(name);
        root->AddComponent<Rigidbody>()->mass = 1200;
        auto* body = root->AddComponent<BoxCollider>();
        body->size = {2, 1.5f, 4.5f};
        body->center = {0, 1.05f, 0};
        auto* car = root->AddComponent<KQ_TrafficCar>();
        car->maximumSpeed = topSpeed;
        car->engineSound = GameClips::Get("car_engine_loop");
        for (float z : {1.4f, -1.4f})
            for (float x : {-0.85f, 0.85f}) {
                GameObject* wheel = GameObject::Create("Wheel", &root->transform);
                wheel->transform.SetLocalPosition({x, 0.33f, z});
                car->wheelModels.push_back(wheel);
            }
        auto lamp = [&](const char* lampName, const Vector3& at) {
            GameObject* o = GameObject::Create(lampName, &root->transform);
            o->transform.SetLocalPosition(at);
            return o->AddComponent<Light>(LightType::Point, Color::White(), 0.f);
        };
        for (float x : {-0.7f, 0.7f}) {
            car->headLights.push_back(lamp("Head", {x, 0.8f, 2.3f}));
            car->brakeLights.push_back(lamp("Brake", {x, 0.8f, -2.3f}));
            car->signalLights.push_back(lamp("FrontSignal", {x * 1.3f, 0.8f, 2.3f}));
            car->signalLights.push_back(lamp("RearSignal", {x * 1.3f, 0.8f, -2.3f}));
        }
        return root;
    });
}

struct TrafficOptions {
    std::vector<float> lanes{-7.5f, -2.5f, 2.5f, 7.5f};
    std::vector<Prefab> templates;
};

struct TrafficFixture : RideFixture {
    TrafficOptions traffic;
    KQ_TrafficPooling* pool = nullptr;
    GameObject* camera = nullptr;

    TrafficFixture() {
        for (int i = 0; i < 9; ++i)
            traffic.templates.push_back(TestTrafficCar("Car" + std::to_string(i)));
        engine.RegisterScene("traffic", [this] {
            Build();
            BuildTraffic();
        });
    }

    void BuildTraffic() {
        // The ride's main camera when it has one (the road pool recycles around it too).
        camera = eye;
        if (!camera) {
            camera = GameObject::Create("Main Camera");
            camera->tag = "MainCamera";
        }
        pool = GameObject::Create("TrafficPool")->AddComponent<KQ_TrafficPooling>();
        for (float x : traffic.lanes) {
            GameObject* marker = GameObject::Create("Lane");
            marker->transform.SetPosition({x, 0, 0});
            pool->lines.push_back(marker);
        }
        for (const Prefab& p : traffic.templates)
            pool->trafficCars.push_back({p, 1});
    }

    // Loads the ride with traffic and runs its first frame (the pool's first wave is there).
    void StartTraffic() {
        prefs->SetInt(PrefKeys::SelectedModeIndex, options.mode);
        engine.LoadSceneNow("traffic");
        Frames(1);
    }

    KQ_TrafficCar* Car(size_t index) const {
        return index < pool->_trafficCars.size() ? pool->_trafficCars[index].Get() : nullptr;
    }
    float CameraZ() const { return camera->transform.Position().z; }
    void MoveCamera(float z) { camera->transform.SetPosition({0, 2, z}); }

    // Runs until at least one physics step has passed.
    void PhysicsStep() {
        double before = engine.time.fixedTime;
        while (engine.time.fixedTime == before)
            engine.Step(0.005f);
    }
    void Seconds(float seconds, float dt = 1.f / 60) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    // Car `index` alone on the road, just placed in `lane` at `z`, heading along the road; every
    // other car hidden (where the camera at z 0 leaves it be).
    KQ_TrafficCar* Alone(size_t index, int lane, float z) {
        for (size_t i = 0; i < pool->_trafficCars.size(); ++i) {
            KQ_TrafficCar* other = Car(i);
            if (i == index || !other) continue;
            other->gameObject->SetActive(false);
            other->transform->SetPosition({0, 0, 0});
        }
        KQ_TrafficCar* car = Car(index);
        if (!car) return nullptr;
        if (!car->gameObject->ActiveSelf()) {
            car->gameObject->SetActive(true);
            Frames(1); // its first frame starts it
        }
        Place(car, lane, z);
        return car;
    }
    // Puts a car in `lane` at `z` as the pool would (without its random choices).
    void Place(KQ_TrafficCar* car, int lane, float z) {
        car->currentLine = lane;
        car->transform->SetPositionAndRotation({traffic.lanes[static_cast<size_t>(lane)], 0, z},
                                               Math::Identity());
        car->gameObject->SendMessage("OnReAligned");
    }
};
