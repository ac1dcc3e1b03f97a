/*
 * Builds a checkpoint scene in code and drives it at a fixed 60 frames a second. The constructor
 * makes an in-memory preference store current and registers Build as the scene "Level"; StartRide
 * then saves the drive type, loads that scene and runs its first frame. Preferences, driveType and
 * extras therefore have to be set before StartRide. Each load runs Build again and points the
 * members at new objects, while prefs and events carry over from one load to the next.
 */
#pragma once
// A checkpoint ride built for tests: the game manager with its texts and panels, a bike tagged
// "Player" (a body without gravity, so that it stays where a test puts it) carrying the collision
// controller and the engine sound, the rider's controls with their on-screen group, a traffic
// spawner and the road manager. Progression events are collected in `events`.

#include "checkpoint/CollisionController.h"
#include "checkpoint/GameManager.h"
#include "checkpoint/RoadManager.h"
#include "core/PrefKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeDrive.h"
#include "platform/bike/EngineAudio.h"
#include "platform/bike/RideControls.h"
#include "platform/bike/TrafficSpawner.h"
#include "platform/bike/TrafficVehicle.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

// One second of constant signal, 8000 samples at a rate of 8000, so that no sound file is needed.
inline AudioClipPtr TestTone(const char* name) {
    return AudioClip::FromFloat(name, 1, 8000, std::vector<float>(8000, 0.1f));
}

struct CheckpointFixture : ::testing::Test {
    // Declared before the engine so that it is destroyed after it: members go in reverse order.
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    int driveType = 0;
    std::vector<std::pair<GameManager::Progression, int>> events;
    std::function<void()> extras; // more of the scene, built after the bike

    GameManager* manager = nullptr;
    BikeDrive* bike = nullptr;
    CollisionController* crash = nullptr;
    EngineAudio* engineSound = nullptr;
    RideControls* controls = nullptr;
    TrafficSpawner* spawner = nullptr;
    RoadManager* roads = nullptr;

    CheckpointFixture() {
        PreferenceStore::SetCurrent(prefs.get());
        // The sink is static and captures this fixture, so it must not stay installed after the
        // fixture is gone.
        GameManager::SetAnalyticsSink(
            [this](GameManager::Progression status, int mode) { events.emplace_back(status, mode); });
        engine.RegisterScene("Level", [this] { Build(); });
    }
    ~CheckpointFixture() override {
        // This body runs before the members are destroyed, so both static hooks are cleared while
        // the store and events they point to still exist.
        GameManager::SetAnalyticsSink(nullptr);
        PreferenceStore::SetCurrent(nullptr);
    }

    static Text* AddText(const char* name) { return GameObject::Create(name)->AddComponent<Text>(); }

    void Build() {
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->healthImage = GameObject::Create("HealthImage");
        // The panels start hidden, so a test that finds one active knows that the ride has shown
        // it.
        manager->healthImage->SetActive(false);
        manager->finishMenu = GameObject::Create("FinishMenu");
        manager->finishMenu->SetActive(false);
        manager->timeTrialMenu = GameObject::Create("TimeTrial");
        manager->totalScoreText = AddText("Score");
        manager->endMenuScore = AddText("EndScore");
        manager->timeCountText = AddText("Time");
        manager->timeDownSound = TestTone("warning");
        manager->windSound = TestTone("wind");

        controls = GameObject::Create("Controls")->AddComponent<RideControls>();
        controls->controlsParent = GameObject::Create("OnScreenControls");
        spawner = GameObject::Create("Traffic")->AddComponent<TrafficSpawner>();
        roads = GameObject::Create("Roads")->AddComponent<RoadManager>();

        GameObject* b = GameObject::Create("Bike");
        b->tag = "Player";
        b->transform.SetPosition({2, 0.5f, 40});
        auto* rb = b->AddComponent<Rigidbody>();
        rb->useGravity = false;
        b->AddComponent<BoxCollider>()->size = {0.5f, 1, 1.8f};
        bike = b->AddComponent<BikeDrive>();
        engineSound = b->AddComponent<EngineAudio>();
        crash = b->AddComponent<CollisionController>();
        crash->collisionSound = TestTone("hit");
        crash->deadSound = TestTone("dead");
        crash->scorePrefab = Prefab("Popup", [] {
            GameObject* popup = GameObject::Create("Popup");
            GameObject::Create("Label", &popup->transform)->AddComponent<Text>();
            return popup;
        });
        // Runs last so that it can use everything built above. It runs on every load, so whatever
        // it collects has to be reset there.
        if (extras) extras();
    }

    void StartRide() {
        // Overwrites any drive type the test saved under this key; tests choose one through
        // driveType instead.
        prefs->SetInt(PrefKeys::SelectedDriveType, driveType);
        engine.LoadSceneNow("Level");
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
    // Rounds to whole frames: 1.05 s is 63 frames, and a product that lands just under a whole
    // number does not lose one.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    // Runs frames until the condition holds (at most `limit`); false when it never did.
    bool RunUntil(const std::function<bool()>& done, int limit = 4000) {
        // The condition is checked before each frame, so one that already holds runs no frame. The
        // default limit of 4000 frames is about 66 seconds, well over a full countdown of 30.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        // The last frame of the loop may have met the condition.
        return done();
    }
    std::string TimeText() const { return manager->timeCountText->GetText(); }
};
