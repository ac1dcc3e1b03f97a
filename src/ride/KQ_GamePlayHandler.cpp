/*
 * Runs a ride from scene start to its record in the preference store. Awake resets time and sound
 * and loads the saved choices, then Start shows the HUD, spawns the vehicle and begins the
 * countdown that sets gameStarted, the flag the player handler waits for before it scores. Spawn
 * and death arrive as static events of KQ_PlayerHandler, connected while this component is
 * enabled. Pausing here flips a flag and raises an event; the listeners do the actual stopping.
 */
#include "ride/KQ_GamePlayHandler.h"

#include "core/PrefKeys.h"
#include "core/Singleton.h"
#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceFactory.h"
#include "platform/engine/Math.h"
#include "platform/input/RideInput.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/VehicleController.h"
#include "ride/KQ_PlayerHandler.h"

PR_DESCRIBE(KQ_GamePlayHandler) {
    type.Operation("MainMenu", &KQ_GamePlayHandler::MainMenu);
    type.Operation("RestartGame", &KQ_GamePlayHandler::RestartGame);
    type.Operation("Paused", &KQ_GamePlayHandler::Paused);
    type.Operation("BikeRotateUp", &KQ_GamePlayHandler::BikeRotateUp);
    type.Operation("BikeRotateDown", &KQ_GamePlayHandler::BikeRotateDown);
    // The labels stand in the order of the enum's values, 0 to 3, as do those of dayOrNight below.
    type.Property("mode", &KQ_GamePlayHandler::mode, {"OneWay", "TwoWay", "TimeAttack", "Bomb"});
    type.Property("dayOrNight", &KQ_GamePlayHandler::dayOrNight, {"Day", "Night", "Rainy", "Snowy"});
    type.Property("gameStarted", &KQ_GamePlayHandler::gameStarted);
    type.Property("paused", &KQ_GamePlayHandler::paused);
    type.Property("isPaused", &KQ_GamePlayHandler::isPaused);
    type.Property("totalPlayedCount", &KQ_GamePlayHandler::totalPlayedCount);
    type.Property("selectedCarIndex", &KQ_GamePlayHandler::selectedCarIndex);
    type.Property("selectedModeIndex", &KQ_GamePlayHandler::selectedModeIndex);
    type.Property("minimumSpeed", &KQ_GamePlayHandler::minimumSpeed);
}

namespace {
// The controls are held this long (game time) after a spawn.
constexpr float kCountdownSeconds = 4;
// After the death, the HUD is gone this long (real time) before the ride is recorded.
constexpr float kGameOverDelay = 1;
// The garage's place in the build order.
constexpr int kGarageScene = 1;
} // namespace

// The result can be null when the scene has no such component, so callers check it.
KQ_GamePlayHandler* KQ_GamePlayHandler::Instance() {
    return RegisteredOrFound<KQ_GamePlayHandler>();
}

void KQ_GamePlayHandler::Awake() {
    Ref<KQ_GamePlayHandler>& registered = gameObject->GetEngine().Context().Registered<KQ_GamePlayHandler>();
    // The first instance to wake keeps the registration; a later one leaves it alone.
    if (!registered) registered = this;
    if (ParticleSystem* p = nitroParticle.Get()) p->Stop();
    // A ride left from the pause menu leaves the time scale at 0, and a finished one leaves the
    // listener paused, so both are reset here. The volume starts at 0 for Update to fade in.
    Time::SetTimeScale(1);
    AudioListener::SetVolume(0);
    AudioListener::SetPause(false);

    const auto& clips = TemplateSettings::Instance().gameplayClips;
    if (!clips.empty()) {
        AudioSourceOptions music;
        music.name = "GamePlay Soundtrack";
        music.clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
        music.volume = 0.35f;
        music.loop = true;
        music.playNow = true;
        music.destroyWhenFinished = false;
        music.minDistance = music.maxDistance = 0;
        // Keeps the music audible while the pause menu holds the other sounds and while the
        // listener volume is still fading in from 0.
        music.ignoreListenerPause = true;
        music.ignoreListenerVolume = true;
        music.group = AudioGroup::Music;
        gameplaySoundtrack = AudioSourceFactory::Create(gameObject, music);
    }

    PreferenceStore& prefs = PreferenceStore::Current();
    selectedCarIndex = prefs.GetInt(PrefKeys::SelectedPlayerCarIndex, 0);
    selectedModeIndex = prefs.GetInt(PrefKeys::SelectedModeIndex, 0);
    totalPlayedCount = prefs.GetInt(PrefKeys::TotalPlayedCount, 0);
    // A saved 2 selects TimeAttack. A number outside 0 to 3 leaves mode at the value it already
    // has, while selectedModeIndex keeps the odd number, which OnGameOver checks again.
    if (selectedModeIndex >= 0 && selectedModeIndex <= 3) mode = static_cast<Mode>(selectedModeIndex);
}

void KQ_GamePlayHandler::OnEnable() {
    listening.push_back(gameObject->GetEngine().sceneLoaded.Connect([](const SceneInfo&) {
        Time::SetTimeScale(1);
        AudioListener::SetPause(false);
    }));
    // Has to be connected before Start spawns the vehicle, because the player handler raises this
    // event from its own OnEnable.
    listening.push_back(
        KQ_PlayerHandler::OnPlayerSpawned.Connect([this](KQ_PlayerHandler* h) { OnSpawned(h); }));
    listening.push_back(KQ_PlayerHandler::OnNearMiss.Connect([](KQ_PlayerHandler*, int, int) {}));
    listening.push_back(KQ_PlayerHandler::OnPlayerDied.Connect(
        [this](KQ_PlayerHandler*) { StartRoutine(OnGameOver(kGameOverDelay)); }));
}

void KQ_GamePlayHandler::OnDisable() {
    // Dropping the connections ends the subscriptions, so the static events no longer call into
    // this object.
    listening.clear();
}

void KQ_GamePlayHandler::OnDestroy() {
    Ref<KQ_GamePlayHandler>& registered = gameObject->GetEngine().Context().Registered<KQ_GamePlayHandler>();
    // Clears the entry only if it is this object's own, so destroying a duplicate does not
    // unregister the active one.
    if (registered.Get() == this) registered.Reset();
}

void KQ_GamePlayHandler::Start() {
    if (Canvas* c = gameplayCanvas.Get()) c->SetEnabled(true);
    SpawnVehicle();
    // If the spawn raised OnPlayerSpawned, OnSpawned has started a countdown too. Both then finish
    // at about the same time and set the same values.
    StartRoutine(StartCountdown());
}

// Picks the vehicle, places it and gives it a rolling start. On failure player stays as it was,
// and the countdown that Start begins still runs.
void KQ_GamePlayHandler::SpawnVehicle() {
    VehicleCatalogue& catalogue = VehicleCatalogue::Instance();
    Prefab vehicleTemplate;
    // Bomb mode has its own vehicle, so the garage choice is not consulted.
    if (mode == Mode::Bomb) {
        vehicleTemplate = catalogue.bombedVehicleForBombMode;
    } else if (catalogue.cars.empty()) {
        Log::Error("the vehicle list is empty: no vehicle to ride");
        return;
    } else {
        int index = selectedCarIndex;
        if (index < 0 || index >= static_cast<int>(catalogue.cars.size())) {
            // Saved by an older version with more vehicles, or damaged: ride the first one.
            Log::Error("SelectedPlayerCarIndex ", index, " is outside the vehicle list of ",
                       catalogue.cars.size(), "; riding the first vehicle");
            // Corrects the local copy only; selectedCarIndex and the saved preference keep their
            // value. With five vehicles, indices 0 to 4 pass and 5 falls back to 0.
            index = 0;
        }
        vehicleTemplate = catalogue.cars[static_cast<size_t>(index)].playerCar;
    }
    GameObject* spawn = spawnLocation.Get();
    Vector3 at = spawn ? spawn->transform.Position() : Vector3(0.f);
    Quaternion facing = spawn ? spawn->transform.Rotation() : Math::Identity();
    if (!spawn) Log::Error("the ride has no spawn point; spawning at the origin");
    // The bike answers to the control scheme the player chose in the settings.
    RideInput::Get().SetControllerType(PreferenceStore::Current().GetInt(PrefKeys::ControllerType, 0));
    VehicleController* vehicle =
        VehicleController::SpawnPlayerVehicle(vehicleTemplate, at, facing, true, false, true);
    if (!vehicle) {
        Log::Error("the player's vehicle could not be spawned");
        return;
    }
    player = vehicle->gameObject;
    // Replaces the spawn point's rotation with none, so the vehicle faces +z, the direction of the
    // velocity set next. With minimumSpeed at 20 that is 20 / 1.75, about 11.4 units a second.
    vehicle->transform->SetPositionAndRotation(at, Math::Identity());
    if (auto* body = vehicle->gameObject->GetComponent<Rigidbody>())
        body->SetVelocity(Vector3(0, 0, minimumSpeed / 1.75f));
    if (dayOrNight == DayOrNight::Night || dayOrNight == DayOrNight::Rainy)
        vehicle->lowBeamHeadLightsOn = true;
}

// Looks player up after the wait, not before: OnSpawned can start this routine while SpawnVehicle
// is still running and has not yet assigned player. The wait is in game time, so a pause stretches
// it.
Routine KQ_GamePlayHandler::StartCountdown() {
    co_await WaitForSeconds(kCountdownSeconds);
    if (GameObject* p = player.Get())
        VehicleController::SetControllable(p->GetComponent<VehicleController>(), true);
    // Set even when there is no vehicle to release.
    gameStarted = true;
}

void KQ_GamePlayHandler::OnSpawned(KQ_PlayerHandler* handler) {
    // Stops the player handler's scoring and its stuck check until the new countdown ends.
    gameStarted = false;
    if (handler) VehicleController::SetControllable(handler->carController.Get(), false);
    StartRoutine(StartCountdown());
}

// Hides the HUD at once but reads the score after the wait. A missing handler costs only the
// score; the ride is still counted.
Routine KQ_GamePlayHandler::OnGameOver(float delayTime) {
    if (Canvas* c = gameplayCanvas.Get()) c->SetEnabled(false);
    co_await WaitForSecondsRealtime(delayTime);
    PreferenceStore& prefs = PreferenceStore::Current();
    KQ_PlayerHandler* handler = player ? player->GetComponent<KQ_PlayerHandler>() : nullptr;
    if (!handler) {
        Log::Error("game over without a player handler: the ride's score is not saved");
    } else {
        int score = static_cast<int>(handler->score); // toward zero
        // Indexed by selectedModeIndex, so the order must match the Mode values: 2 has to be the
        // time attack key.
        const char* keys[] = {PrefKeys::BestScoreOneWay, PrefKeys::BestScoreTwoWay,
                              PrefKeys::BestScoreTimeAttack, PrefKeys::BestScoreBomb};
        // The latest ride's score, not the best; a mode number outside the four writes nothing.
        if (selectedModeIndex >= 0 && selectedModeIndex <= 3) prefs.SetInt(keys[selectedModeIndex], score);
    }
    totalPlayedCount = prefs.AddInt(PrefKeys::TotalPlayedCount, 1);
}

// Each frame closes a DeltaTime-sized share of the gap to full volume, so the fade is quick at
// first and then slows. At 60 frames a second it goes 0, 0.017, 0.033 and reaches about 0.63 after
// one second.
void KQ_GamePlayHandler::Update() {
    float volume = AudioListener::GetVolume();
    if (volume < 1 && !paused && Time::TimeSinceLevelLoad() > 0.5f)
        AudioListener::SetVolume(volume + (1 - volume) * Time::DeltaTime());
}

void KQ_GamePlayHandler::MainMenu() {
    gameObject->GetEngine().LoadScene(kGarageScene);
}

void KQ_GamePlayHandler::RestartGame() {
    // Can be called while the time scale is 0; the reloaded scene's Awake sets it back to 1.
    gameObject->GetEngine().ReloadActiveScene();
}

// One toggle serves both directions, so calling it twice returns to the first state. The flag
// changes before the event, so listeners already see the new state.
void KQ_GamePlayHandler::Paused() {
    paused = !paused;
    if (paused)
        OnPaused.Invoke();
    else
        OnResumed.Invoke();
}
