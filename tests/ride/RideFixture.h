#pragma once
// A ride scene built for tests: a gameplay handler, a spawn point, a dashboard, optionally a
// road pool (one plain 60-unit piece, recycled behind the main camera), optionally the chase
// camera on that main camera, and a vehicle list whose vehicles have a kinematic body, so that a test sets
// the speedometer itself and the rules can be checked to the frame.

#include "core/PrefKeys.h"
#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/VehicleController.h"
#include "ride/CarCamera.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_PlayerHandler.h"
#include "ride/Road_Poling.h"

#include <gtest/gtest.h>

#include <functional>

struct RideOptions {
    int mode = 0;
    int carIndex = 0;
    bool dashboard = true;
    bool roadPool = true;
    bool chaseCamera = false;
    KQ_GamePlayHandler::DayOrNight light = KQ_GamePlayHandler::DayOrNight::Day;
    // Adds more to the scene after the gameplay handler (screens, a sound manager...).
    std::function<void(GameObject* ride)> extras;
};

inline Prefab TestVehicle(const std::string& name) {
    return Prefab(name, [name] {
        GameObject* root = GameObject::Create(name);
        auto* rb = root->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        root->AddComponent<BoxCollider>()->size = {0.5f, 1, 1.8f};
        GameObject* crank = GameObject::Create("Pipe", &root->transform);
        GameObject* pedal = GameObject::Create("LeftPedal", &crank->transform);
        pedal->transform.SetLocalPosition({-0.15f, 0, 0.17f});
        auto* h = root->AddComponent<KQ_PlayerHandler>();
        h->pipe = crank;
        h->leftPedal = pedal;
        GameObject* centre = GameObject::Create("COM", &root->transform);
        centre->transform.SetLocalPosition({0, 0.45f, 0});
        root->AddComponent<VehicleController>()->COM = centre;
        return root;
    });
}

struct RideFixture : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    std::shared_ptr<TemplateSettings> settings = std::make_shared<TemplateSettings>();
    std::shared_ptr<VehicleCatalogue> catalogue = std::make_shared<VehicleCatalogue>();
    Engine engine;
    KQ_GamePlayHandler* ride = nullptr;
    GameObject* eye = nullptr; // the main camera, when the ride has one
    RideOptions options;

    RideFixture() {
        PreferenceStore::SetCurrent(prefs.get());
        settings->_minimumSpeedForGainScore = 20;
        settings->_minimumSpeedForHighSpeed = 100;
        TemplateSettings::SetInstance(settings);
        catalogue->cars = {Cars{TestVehicle("First"), 1, 1, 1, true, 0},
                           Cars{TestVehicle("Second"), 1, 1, 1, false, 10}};
        catalogue->bombedVehicleForBombMode = TestVehicle("Bomber");
        VehicleCatalogue::SetInstance(catalogue);
        engine.RegisterScene("Start", [] {});
        engine.RegisterScene("Garage", [] { GameObject::Create("GarageRoom"); });
        engine.RegisterScene("ride", [this] { Build(); });
    }
    ~RideFixture() override {
        TemplateSettings::SetInstance(nullptr);
        VehicleCatalogue::SetInstance(nullptr);
        PreferenceStore::SetCurrent(nullptr);
    }

    void Build() {
        if (options.dashboard) GameObject::Create("Dashboard")->AddComponent<DashboardDisplay>();
        eye = nullptr;
        if (options.roadPool || options.chaseCamera) {
            eye = GameObject::Create("Main Camera");
            eye->tag = "MainCamera";
            eye->AddComponent<Camera>();
            if (options.chaseCamera) eye->AddComponent<CarCamera>();
        }
        if (options.roadPool) {
            Prefab piece("Road", [] {
                GameObject* road = GameObject::Create("Road");
                road->AddComponent<MeshRenderer>(
                    MeshBuilder::Box({20, 0.1f, 60}, Color::White(), {0, 0, 30}));
                return road;
            });
            auto* pool = GameObject::Create("RoadPool")->AddComponent<Road_Poling>();
            pool->Objects.push_back({engine.Instantiate(piece, Vector3(0, 0, -60), Math::Identity())});
        }
        GameObject* spawn = GameObject::Create("Spawn");
        spawn->transform.SetPosition({2, 0, 0});
        ride = GameObject::Create("Ride")->AddComponent<KQ_GamePlayHandler>();
        ride->spawnLocation = spawn;
        ride->dayOrNight = options.light;
        if (options.extras) options.extras(ride->gameObject);
    }

    // Loads the ride with the given saved choices and runs its first frame.
    void StartRide() {
        prefs->SetInt(PrefKeys::SelectedModeIndex, options.mode);
        prefs->SetInt(PrefKeys::SelectedPlayerCarIndex, options.carIndex);
        engine.LoadSceneNow("ride");
        Frames(1);
    }
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }
    // Runs until the countdown is over.
    void RunCountdown() {
        for (int i = 0; i < 400 && !ride->gameStarted; ++i)
            Frames(1);
        ASSERT_TRUE(ride->gameStarted);
    }
    KQ_PlayerHandler* Player() const {
        return ride && ride->player ? ride->player->GetComponent<KQ_PlayerHandler>() : nullptr;
    }
    VehicleController* Vehicle() const {
        return ride && ride->player ? ride->player->GetComponent<VehicleController>() : nullptr;
    }
};
