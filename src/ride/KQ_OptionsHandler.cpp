/*
 * Connects the pause menu's buttons and the pause control to the ride, and carries out the pause
 * itself. A request goes to the gameplay handler's Paused(), which flips its state and raises an
 * event; that event comes back to OnPaused or OnResumed here, which set the menu, the listener and
 * the time scale. Sound switching and the options pages act directly, without the handler.
 */
#include "ride/KQ_OptionsHandler.h"

#include "core/SoundManager.h"
#include "core/TemplateSettings.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/RideInput.h"
#include "platform/log/Check.h"
#include "platform/racing/RaceCamera.h"
#include "ride/CarCamera.h"
#include "ride/KQ_GamePlayHandler.h"

PR_DESCRIBE(KQ_OptionsHandler) {
    type.Operation("ResumeGame", &KQ_OptionsHandler::ResumeGame);
    type.Operation("RestartGame", &KQ_OptionsHandler::RestartGame);
    type.Operation("MainMenu", &KQ_OptionsHandler::MainMenu);
    type.Operation("SoundOn", &KQ_OptionsHandler::SoundOn);
    type.Operation("SoundOFF", &KQ_OptionsHandler::SoundOFF);
    type.Operation("OptionsMenu", &KQ_OptionsHandler::OptionsMenu);
    type.Operation("ChangeCamera", &KQ_OptionsHandler::ChangeCamera);
}

namespace {
// An unassigned object is skipped silently, so a scene may leave out parts of the menu.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}
} // namespace

void KQ_OptionsHandler::OnEnable() {
    listening.push_back(KQ_GamePlayHandler::OnPaused.Connect([this] { OnPaused(); }));
    listening.push_back(KQ_GamePlayHandler::OnResumed.Connect([this] { OnResumed(); }));
}

// The pause events are static and their callbacks capture this, so the connections must not
// outlive the enabled component.
void KQ_OptionsHandler::OnDisable() {
    listening.clear();
}

// Looks the handler up on every call and logs when there is none, so callers need only skip the
// null.
KQ_GamePlayHandler* KQ_OptionsHandler::Ride() {
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    PR_REQUIRE_OR(ride, return nullptr, "pause menu: the scene has no KQ_GamePlayHandler");
    return ride;
}

void KQ_OptionsHandler::Update() {
    // The pause control works in every state of the ride, the countdown included.
    if (RideInput::Get().PausePressed())
        if (KQ_GamePlayHandler* ride = Ride()) ride->Paused();
}

// Relies on the ride being paused: Paused() is a toggle, so calling this during a running ride
// would pause it.
void KQ_OptionsHandler::ResumeGame() {
    if (KQ_GamePlayHandler* ride = Ride()) ride->Paused();
}

void KQ_OptionsHandler::RestartGame() {
    if (KQ_GamePlayHandler* ride = Ride()) ride->RestartGame();
}

void KQ_OptionsHandler::MainMenu() {
    if (KQ_GamePlayHandler* ride = Ride()) ride->MainMenu();
}

void KQ_OptionsHandler::OnPaused() {
    Show(pausedMenu, true);
    Show(pausedButtons, true);
    AudioListener::SetPause(true);
    // Game-time waits, such as the start countdown, stand still at 0, while real-time waits, such
    // as the one before the results, go on.
    Time::SetTimeScale(0);
}

void KQ_OptionsHandler::OnResumed() {
    Show(pausedMenu, false);
    Show(pausedButtons, false);
    AudioListener::SetPause(false);
    Time::SetTimeScale(1);
}

void KQ_OptionsHandler::SoundOn() {
    Show(On_Tick, true);
    Show(Off_Tick, false);
    Switch(true);
}

void KQ_OptionsHandler::SoundOFF() {
    Show(On_Tick, false);
    Show(Off_Tick, true);
    Switch(false);
}

// The template camera's ears (when the scene has that camera) and the sound manager. The ride
// scenes follow the bike with the chase camera instead, so there its ears go: "sound off" has
// to silence the ride.
void KQ_OptionsHandler::Switch(bool on) {
    Engine& engine = gameObject->GetEngine();
    if (auto* camera = engine.FindObjectOfType<RaceCamera>()) {
        // The argument asks for inactive children too, so that ears switched off earlier can be
        // found and switched on again.
        if (auto* listener = camera->gameObject->GetComponentInChildren<AudioListener>(true)) {
            if (listener->gameObject == camera->gameObject)
                listener->SetEnabled(on); // its ears are on the camera itself: the camera stays
            else
                listener->gameObject->SetActive(on);
        }
    } else if (auto* chase = engine.FindObjectOfType<CarCamera>()) {
        if (GameObject* ears = chase->audioListener.Get()) ears->SetActive(on);
    }
    SoundManager* sounds = SoundManager::Instance();
    // Checked last, so a missing sound manager does not keep the ears above from being switched.
    PR_REQUIRE(sounds, "pause menu: no SoundManager in this run to switch ", on ? "on" : "off");
    sounds->gameObject->SetActive(on);
}

// Opens at most one of the two pages and hides the other. The pause buttons do the opposite of the
// page: open hides them, and closing brings them back.
void KQ_OptionsHandler::OptionsMenu(bool open) {
    if (TemplateSettings::Instance().usePostProcessingImageEffects) {
        Show(optionsMenu, false);
        Show(optionsMenu_PP, open);
    } else {
        Show(optionsMenu, open);
        Show(optionsMenu_PP, false);
    }
    Show(pausedButtons, !open);
}

void KQ_OptionsHandler::ChangeCamera() {
    // Does nothing in a scene without a RaceCamera, such as one that uses the chase camera.
    if (auto* camera = gameObject->GetEngine().FindObjectOfType<RaceCamera>()) camera->NextView();
}
