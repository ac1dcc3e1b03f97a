#pragma once
// A test ride with everything the pickups, crashes and near misses touch: the hearts, gauges,
// captions, pop-ups, effects and sounds of the real ride (RideFeedback), and helpers for the
// things a test puts on the road: boxes on the traffic layer and tagged pickups.

#include "ride/RideFixture.h"

#include "content/audio/GameClips.h"
#include "content/hud/RideFeedback.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <vector>

struct FeedbackRide : RideFixture {
    GameObject* hud = nullptr;
    GameObject* camera = nullptr;

    FeedbackRide() {
        settings->_minimumCollisionForGameOver = 8;
        settings->trafficCarsLayer = 1 << PhysicsLayers::TrafficCar;
        settings->nearMissAudioClip = GameClips::Get("whoosh");
        settings->bombTimerAudioClip = GameClips::Get("beep");
    }

    // Loads the ride, gives it its feedback parts and runs the countdown.
    void StartRunningRide() {
        StartRide();
        AddFeedback();
        RunCountdown();
    }
    void AddFeedback() {
        hud = GameObject::Create("GameplayCanvas");
        hud->AddComponent<Canvas>();
        camera = GameObject::Create("Main Camera");
        RideFeedback::Build(*ride, hud, camera);
    }

    // One physics step in one frame.
    void Step() { Frames(1, Time::FixedDeltaTime()); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // A solid box, on the traffic layer unless told otherwise.
    GameObject* Box(const Vector3& at, const Vector3& size = {1, 1.4f, 4},
                    int layer = PhysicsLayers::TrafficCar, bool trigger = false) {
        GameObject* o = GameObject::Create("Car");
        o->layer = layer;
        o->transform.SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    // A pickup volume with a tag, lying at `at`.
    GameObject* Pickup(const std::string& tag, const Vector3& at) {
        GameObject* o = GameObject::Create(tag + " pickup");
        o->tag = tag;
        o->transform.SetPosition(at);
        auto* volume = o->AddComponent<SphereCollider>();
        volume->radius = 0.5f;
        volume->isTrigger = true;
        return o;
    }
    Image* Heart(int i) const { return ride->lifes[static_cast<size_t>(i)].Get(); }
};
