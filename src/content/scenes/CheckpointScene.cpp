// The checkpoint ride's first level: one flat ground tagged "Road" with the first chunk on it
// (the rest follow checkpoint by checkpoint), the bike, the traffic spawner, the follow camera,
// the ride's panel with score, speed, distance and countdown, the rider-down overlay and the
// end panel.

#include "content/SceneLook.h"
#include "content/scenes/Scenes.h"

#include "checkpoint/CameraFollow.h"
#include "checkpoint/CountDownSound.h"
#include "checkpoint/GameManager.h"
#include "checkpoint/RoadManager.h"
#include "checkpoint/TrackCleaner.h"
#include "content/audio/GameClips.h"
#include "content/hud/UiParts.h"
#include "content/prefabs/CheckpointBike.h"
#include "content/prefabs/PlayerSettingsObject.h"
#include "content/prefabs/SoundManagerObject.h"
#include "content/prefabs/TrackChunks.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeDrive.h"
#include "platform/bike/RideControlButton.h"
#include "platform/bike/RideControls.h"
#include "platform/bike/TrafficSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "retention/GameAnalyticsController.h"

namespace Scenes {
namespace {

using namespace UiParts;

void BuildPanels(GameManager& manager) {
    GameObject* hud = GameObject::Create("RideCanvas");
    hud->AddComponent<Canvas>();
    Transform* h = &hud->transform;
    manager.totalScoreText =
        Label(h, "Score", "0", {0, 1}, {300, 50}, {174, -49}, 34, TextAnchor::UpperLeft, Gold, true);
    manager.currentSpeedText =
        Label(h, "Speed", "0 km/h", {1, 1}, {300, 50}, {-174, -49}, 32, TextAnchor::UpperRight);
    manager.distanceText =
        Label(h, "Distance", "0.00 km", {1, 1}, {300, 40}, {-174, -90}, 26, TextAnchor::UpperRight);
    GameObject* timed = Element(h, "TimeTrial", {0.5f, 1}, {260, 70}, {0, -50});
    manager.timeTrialMenu = timed;
    manager.timeCountText = Label(&timed->transform, "Time", "30 s", {0.5f, 0.5f}, {260, 70}, {0, 0}, 44,
                                  TextAnchor::MiddleCenter, White, true);

    GameObject* down = GameObject::Create("HealthImage", h);
    Backdrop(&down->transform, "Red", Vector4(0.8f, 0.05f, 0.05f, 0.35f));
    Label(&down->transform, "Down", "Crashed!", {0.5f, 0.5f}, {500, 90}, {0, 60}, 60,
          TextAnchor::MiddleCenter, White, true);
    down->SetActive(false);
    manager.healthImage = down;

    GameObject* end = GameObject::Create("FinishCanvas");
    end->AddComponent<Canvas>()->sortingOrder = 10;
    Backdrop(&end->transform, "Dim", Dim);
    Panel(&end->transform, "Card", {0.5f, 0.5f}, {520, 340}, {0, 0}, Card);
    Label(&end->transform, "Title", "Ride over", {0.5f, 0.5f}, {480, 70}, {0, 110}, 48,
          TextAnchor::MiddleCenter, White, true);
    manager.endMenuScore = Label(&end->transform, "EndScore", "0", {0.5f, 0.5f}, {480, 80}, {0, 25}, 56,
                                 TextAnchor::MiddleCenter, Gold, true);
    Button* again = TextButton(&end->transform, "Again", "Ride again", {0.5f, 0.5f}, {220, 64}, {-120, -100});
    again->onClick.Add([] {
        Engine& engine = Engine::Current();
        engine.time.timeScale = 1;
        engine.ReloadActiveScene();
    });
    Button* menu =
        TextButton(&end->transform, "Menu", "Menu", {0.5f, 0.5f}, {220, 64}, {120, -100}, ButtonGrey);
    menu->onClick.Add([] {
        Engine& engine = Engine::Current();
        engine.time.timeScale = 1;
        engine.LoadScene(engine.HasScene("MainMenu") ? std::string("MainMenu") : engine.SceneNameAt(1));
    });
    end->SetActive(false);
    manager.finishMenu = end;
}

void BuildLevel() {
    // The island by day, the far end of the track fading into the haze.
    LightScene({.ambient = std::nullopt,
                .sky = Color(0.45f, 0.75f, 0.95f),
                .fog = Color(0.7f, 0.85f, 0.95f),
                .fogStart = 60,
                .fogEnd = 320,
                .sunAngles = {50, -30, 0},
                .sun = Color(1, 0.97f, 0.9f),
                .sunIntensity = 1.f});

    // One endless flat surface under every chunk: no seams between them.
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "Road";
    ground->AddComponent<PlaneCollider>();
    // The sand beyond the chunks' own beaches, below them, so that where the track ends ahead
    // the land goes on.
    GameObject* sand = GameObject::Create("Sand", &ground->transform);
    sand->AddComponent<MeshRenderer>(
        MeshBuilder::Box({600, 0.02f, 40000}, Color(0.9f, 0.82f, 0.6f), {0, -0.2f, 19000}));

    GameObject* roads = GameObject::Create("RoadManager");
    roads->AddComponent<RoadManager>();
    roads->AddComponent<TrackCleaner>(); // chunks and cars left behind go
    GameObject::Create("GameAnalyticsController")->AddComponent<GameAnalyticsController>();
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->timeDownSound = GameClips::Get("beep");
    manager->windSound = GameClips::Get("whoosh");
    BuildPanels(*manager);

    auto first = Resources::Load<Prefab>(Prefabs::LevelOneChunks().front());
    if (first && *first) Engine::Current().Instantiate(*first, Vector3(0, 0, -6), Math::Identity());

    GameObject* controls = GameObject::Create("RideControls");
    auto* input = controls->AddComponent<RideControls>();
    GameObject* onScreen = GameObject::Create("ControlsCanvas");
    onScreen->AddComponent<Canvas>();
    Label(&onScreen->transform, "Hint", "W pedal   A / D steer   Space wheelie", {0.5f, 0}, {800, 40},
          {0, 30}, 22, TextAnchor::MiddleCenter, Vector4(1, 1, 1, 0.8f));
    input->controlsParent = onScreen;
    // The on-screen controls: steer on the left, brake, wheelie and pedal on the right.
    struct Pad {
        const char* name;
        const char* caption;
        RideControls::Control control;
        Vector2 anchor, position;
    };
    for (const Pad& pad : {Pad{"Left", "<", RideControls::Control::Left, {0, 0}, {80, 80}},
                           Pad{"Right", ">", RideControls::Control::Right, {0, 0}, {200, 80}},
                           Pad{"Brake", "Brake", RideControls::Control::Brake, {1, 0}, {-320, 80}},
                           Pad{"Wheelie", "Wheelie", RideControls::Control::Wheelie, {1, 0}, {-200, 80}},
                           Pad{"Pedal", "Pedal", RideControls::Control::Throttle, {1, 0}, {-80, 80}}}) {
        Button* button = TextButton(&onScreen->transform, pad.name, pad.caption, pad.anchor, {104, 84},
                                    pad.position, Vector4(0.1f, 0.12f, 0.18f, 0.55f), 24);
        auto* press = button->gameObject->AddComponent<RideControlButton>();
        press->control = pad.control;
        press->controls = input;
    }

    GameObject* bikeObject =
        Engine::Current().Instantiate(Prefabs::CheckpointBike(), Vector3(0, 0.02f, 0), Math::Identity());
    if (auto* drive = bikeObject ? bikeObject->GetComponent<BikeDrive>() : nullptr) {
        drive->speedText = manager->currentSpeedText;
        drive->distanceText = manager->distanceText;
        drive->controls = input;
        drive->roadHalfWidth = 4.6f; // the inner lanes, where the traffic and the gates are
    }

    auto* spawner = GameObject::Create("TrafficSpawner")->AddComponent<TrafficSpawner>();
    spawner->vehicles = Prefabs::CheckpointCars();
    spawner->lanes = {3}; // the spawner's cars ride along in the right lane

    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    // Low, close, over the outer lane on the right (clear of the traffic in the inner one) and
    // turned across the road: the bike is seen three quarters from behind wherever it rides, so
    // that a lean, the front wheel of a wheelie and a fall all read at a glance.
    eye->transform.SetPosition({4.8f, 2.6f, -7.2f});
    eye->transform.SetRotation(Math::Euler(10, -25, 0));
    auto* lens = eye->AddComponent<Camera>();
    lens->farClipPlane = 500;
    lens->fieldOfView = 55;
    eye->AddComponent<CameraFollow>()->zOffset = -7.2f;

    // The start countdown's sound, a second into the ride.
    GameObject* countdown = GameObject::Create("CountDownSound");
    auto* beep = countdown->AddComponent<AudioSource>();
    beep->clip = GameClips::Get("countdown");
    beep->SetEnabled(false);
    countdown->AddComponent<CountDownSound>();

    Prefabs::SoundManagerObject();
    Prefabs::PlayerSettingsObject();
}

} // namespace

void RegisterCheckpointScenes(Engine& engine) {
    engine.RegisterScene("Level1", BuildLevel);
    // The ride's progression goes to the scene's analytics controller, when it has one.
    GameManager::SetAnalyticsSink([](GameManager::Progression status, int mode) {
        GameAnalyticsController* analytics = GameAnalyticsController::Instance();
        if (!analytics) return;
        switch (status) {
        case GameManager::Progression::Start:
            analytics->LevelStartEvent(mode);
            break;
        case GameManager::Progression::Complete:
            analytics->LevelCompleteEvent(mode);
            break;
        case GameManager::Progression::Fail:
            analytics->LevelFailEvent(mode);
            break;
        }
    });
}

} // namespace Scenes
