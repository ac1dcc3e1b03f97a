#pragma once
// The test ride with its screens from the game's content: the heads-up canvas with the pause
// button, the results screen, the pause menu and the run's sound manager. Input is injected
// only.

#include "ride/RideFixture.h"

#include "content/hud/PauseMenu.h"
#include "content/hud/ResultsScreen.h"
#include "content/prefabs/SoundManagerObject.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "ride/KQ_GameOverPanel.h"
#include "ride/KQ_OptionsHandler.h"

struct RideScreens : RideFixture {
    Input& input;
    KQ_GameOverPanel* panel = nullptr;
    KQ_OptionsHandler* menu = nullptr;
    GameObject* hud = nullptr;

    RideScreens() : input(InstallInput(engine)) {
        settings->_totalDistanceMoneyMP = 100;
        settings->_totalNearMissMoneyMP = 10;
        settings->_totalOverspeedMoneyMP = 5;
        settings->_totalOppositeDirectionMP = 10;
        options.extras = [this](GameObject* rideObject) {
            hud = GameObject::Create("GameplayCanvas");
            rideObject->GetComponent<KQ_GamePlayHandler>()->gameplayCanvas = hud->AddComponent<Canvas>();
            GameObject* results = GameObject::Create("GameoverCanvas");
            rideObject->GetComponent<KQ_GamePlayHandler>()->gameoverCanvas = results->AddComponent<Canvas>();
            panel = Hud::BuildResultsScreen(results, rideObject);
            menu = Hud::BuildPauseMenu(hud);
            Prefabs::SoundManagerObject();
        };
    }
    static Input& InstallInput(Engine& e) {
        e.InstallSystem(std::make_unique<Input>(Input::Devices::None));
        return *e.FindSystem<Input>();
    }

    static std::string Shown(const Ref<Text>& text) { return text ? text->GetText() : "(none)"; }
    bool ResultsShown() const { return panel->content && panel->content->ActiveSelf(); }
    AudioSource* Effects() const {
        SoundManager* sounds = SoundManager::Instance();
        return sounds ? sounds->soundsAudioSource.Get() : nullptr;
    }
    // The last life is lost: the death event, then the results' second and their count-up.
    void EndRide() {
        Player()->OnGameOver(0);
        Frames(60 * 3);
    }
};
