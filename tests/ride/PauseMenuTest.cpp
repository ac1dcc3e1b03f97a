// The pause menu: what pausing stops, the controls that pause, the options sub-menu and the
// sound switch.

#include "ride/RideScreensFixture.h"

#include "platform/racing/RaceCamera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <functional>

namespace {

using Pause = RideScreens;

// Pauses a running ride through its own call, keys, the on-screen button and menu clicks, then
// checks what stands still and what comes back. Calling ride->Paused() again resumes, as
// menu->ResumeGame() does, and both act on the shared time scale and audio listener. Panels are
// judged by Active, which takes an unset reference as hidden and needs the parents to be active
// too, so an options panel can only show while the pause menu is open. The sound tests follow a
// manager that outlives the ride, so its state carries over a restart.
bool Active(const Ref<GameObject>& o) {
    return o && o->ActiveInHierarchy();
}

TEST_F(Pause, PausingStopsTimeAndSoundAndResumingLetsThemGo) {
    StartRide();
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    p->previousPosition = p->transform->Position();
    ride->Paused();
    EXPECT_TRUE(Active(menu->pausedMenu));
    EXPECT_TRUE(Active(menu->pausedButtons));
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(AudioListener::IsPaused());
    // Read after the pause, so frames before it cannot show up as a change.
    float distance = p->distance, score = p->score, gameTime = Time::GameTime();
    for (int i = 0; i < 60; ++i) {
        // Given again before each frame, so a frozen score cannot be put down to a standing bike.
        // The same speed after resuming does raise the score, which shows that it would have
        // counted.
        Vehicle()->SetMeasuredSpeed(100);
        Frames(1);
    }
    EXPECT_EQ(p->distance, distance);
    EXPECT_EQ(p->score, score);
    EXPECT_EQ(Time::GameTime(), gameTime);

    menu->ResumeGame();
    EXPECT_FALSE(ride->paused);
    EXPECT_FALSE(Active(menu->pausedMenu));
    EXPECT_FALSE(Active(menu->pausedButtons));
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(AudioListener::IsPaused());
    for (int i = 0; i < 10; ++i) {
        Vehicle()->SetMeasuredSpeed(100);
        Frames(1);
    }
    EXPECT_GT(p->score, score);
}

TEST_F(Pause, TheCountdownWaitsWhilePaused) {
    StartRide();
    // The countdown runs for about 4 s, or 240 frames. Two seconds use up 120 of them, and the ten
    // paused seconds would more than cover the rest if they counted.
    Frames(60 * 2);
    ride->Paused();
    Frames(60 * 10);
    EXPECT_FALSE(ride->gameStarted);
    EXPECT_FALSE(Vehicle()->canControl);
    ride->Paused();
    // 120 + 110 = 230 running frames are still too few, and the 20 that follow make 250. A
    // countdown restarted by the pause would have had only 130 and would not be over.
    Frames(60 * 2 - 10);
    EXPECT_FALSE(ride->gameStarted) << "the countdown goes on where it stopped";
    Frames(20);
    EXPECT_TRUE(ride->gameStarted);
}

TEST_F(Pause, EveryPauseControlPausesAndResumes) {
    struct Case {
        const char* what;
        std::function<void(Pause&)> press;
    };
    const Case cases[] = {
        {"Escape", [](Pause& t) { t.input.TapKey(Key::Escape); }},
        {"P", [](Pause& t) { t.input.TapKey(Key::P); }},
        {"the on-screen button",
         [](Pause& t) {
             GameObject* button = t.engine.FindObject("GameplayCanvas/PauseButton");
             // Inside a lambda this only leaves the lambda. The loop goes on and its paused check
             // then fails as well.
             ASSERT_NE(button, nullptr);
             // Taken from the laid-out button, so the press follows it if the layout moves.
             Vector2 at = button->GetComponent<RectTransform>()->ScreenCenter();
             t.input.InjectPointer(at, true);
             // The press needs a frame of its own before the release; the release is handled in
             // the frames the loop runs next.
             t.Frames(1);
             t.input.InjectPointer(at, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new ride for each control, so none starts from the state the previous one left.
        StartRide();
        RunCountdown();
        c.press(*this);
        Frames(3);
        EXPECT_TRUE(ride->paused);
        EXPECT_TRUE(Active(menu->pausedMenu));
        EXPECT_EQ(Time::TimeScale(), 0.f);
        // Escape resumes whichever control paused, so the controls are interchangeable.
        input.TapKey(Key::Escape);
        Frames(3);
        EXPECT_FALSE(ride->paused);
        EXPECT_EQ(Time::TimeScale(), 1.f);
    }
}

TEST_F(Pause, TheOptionsTakeThePlaceOfTheButtonsAndGiveItBack) {
    for (bool imageEffects : {false, true}) {
        SCOPED_TRACE(imageEffects);
        // Set before the ride starts, so both the ride and its menu are built under this setting.
        settings->usePostProcessingImageEffects = imageEffects;
        StartRide();
        // A child of the pause menu, so it can only count as active once the ride is paused.
        GameObject* effectsOptions = GameObject::Create("OptionsWithEffects", &menu->pausedMenu->transform);
        // Starts hidden, so that showing it has to be the work of OptionsMenu.
        effectsOptions->SetActive(false);
        menu->optionsMenu_PP = effectsOptions;
        ride->Paused();
        const Ref<GameObject>& shown = imageEffects ? menu->optionsMenu_PP : menu->optionsMenu;
        const Ref<GameObject>& other = imageEffects ? menu->optionsMenu : menu->optionsMenu_PP;

        menu->OptionsMenu(true);
        EXPECT_TRUE(Active(shown));
        EXPECT_FALSE(Active(other));
        EXPECT_FALSE(Active(menu->pausedButtons));
        menu->OptionsMenu(false);
        EXPECT_FALSE(Active(shown));
        EXPECT_FALSE(Active(other));
        EXPECT_TRUE(Active(menu->pausedButtons));
    }
}

// Clicks go through the UI by object path, so a renamed object or an unwired button fails here,
// where direct calls to the menu would still pass.
TEST_F(Pause, TheMenuButtonsReachTheirOperations) {
    StartRide();
    RunCountdown();
    UiSystem& ui = UiSystem::Get();
    ride->Paused();
    ASSERT_TRUE(ui.Click("PauseCanvas/PauseMenu/PauseButtons/Card/OptionsButton"));
    EXPECT_TRUE(Active(menu->optionsMenu));
    EXPECT_FALSE(Active(menu->pausedButtons));
    ASSERT_TRUE(ui.Click("PauseCanvas/PauseMenu/Options/Card/BackButton"));
    EXPECT_TRUE(Active(menu->pausedButtons));
    ASSERT_TRUE(ui.Click("PauseCanvas/PauseMenu/PauseButtons/Card/ResumeButton"));
    EXPECT_FALSE(ride->paused);
    EXPECT_EQ(Time::TimeScale(), 1.f);
    // Resuming closed the menu, so it has to be opened again before its garage button can be
    // clicked.
    ride->Paused();
    ASSERT_TRUE(ui.Click("PauseCanvas/PauseMenu/PauseButtons/Card/GarageButton"));
    // The scene is looked at one frame after the click, once the load has been carried out.
    Frames(1);
    EXPECT_EQ(engine.ActiveScene().name, "Garage");
}

TEST_F(Pause, TheSoundSwitchTurnsTheSoundManagerAndTheTemplateCamerasEarsOffAndOn) {
    for (bool templateCamera : {false, true}) {
        SCOPED_TRACE(templateCamera);
        StartRide();
        GameObject* ears = nullptr;
        if (templateCamera) {
            GameObject* camera = GameObject::Create("Camera");
            camera->AddComponent<RaceCamera>();
            // The listener sits on a child of the camera, and it is this child object that gets
            // switched, not the component.
            ears = GameObject::Create("Listener", &camera->transform);
            ears->AddComponent<AudioListener>();
        }
        SoundManager* sounds = SoundManager::Instance();
        ASSERT_NE(sounds, nullptr);
        menu->SoundOFF();
        EXPECT_FALSE(menu->On_Tick->ActiveSelf());
        EXPECT_TRUE(menu->Off_Tick->ActiveSelf());
        EXPECT_FALSE(sounds->gameObject->ActiveSelf());
        if (ears) {
            EXPECT_FALSE(ears->ActiveSelf());
        }
        // Also puts the sound back for the next round, since the manager would carry the off state
        // into it.
        menu->SoundOn();
        EXPECT_TRUE(menu->On_Tick->ActiveSelf());
        EXPECT_FALSE(menu->Off_Tick->ActiveSelf());
        EXPECT_TRUE(sounds->gameObject->ActiveSelf());
        if (ears) {
            EXPECT_TRUE(ears->ActiveSelf());
        }
    }
}

TEST_F(Pause, SoundStaysOffAcrossARestartAndTheTicksSaySo) {
    StartRide();
    SoundManager* sounds = SoundManager::Instance();
    menu->SoundOFF();
    StartRide();
    // The same object as before the restart: the surviving manager wins over the one the new ride
    // brings, and with it the off state.
    EXPECT_EQ(SoundManager::Instance(), sounds) << "the ride's own copy went";
    EXPECT_FALSE(sounds->gameObject->ActiveSelf());
    EXPECT_FALSE(menu->On_Tick->ActiveSelf());
    EXPECT_TRUE(menu->Off_Tick->ActiveSelf());
    // The manager outlives a ride, so the sound is turned on again before the test ends.
    menu->SoundOn();
}

TEST_F(Pause, TheCameraButtonCyclesTheTemplateCamerasViews) {
    StartRide();
    menu->ChangeCamera(); // no template camera: nothing to change
    auto* camera = GameObject::Create("Camera")->AddComponent<RaceCamera>();
    std::vector<int> views;
    for (int i = 0; i < 4; ++i) {
        menu->ChangeCamera();
        views.push_back(camera->view);
    }
    // Three views: the fourth change comes after the wrap from 2 to 0 and lands on 1, whose
    // distance the camera must then have.
    EXPECT_EQ(views, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(camera->distance, camera->views[1].distance);
}

TEST_F(Pause, PausingAtTheEndLetsTheResultsComeAndResumeLetsTheSoundGo) {
    StartRide();
    RunCountdown();
    Player()->score = 80;
    Player()->OnGameOver(0);
    ride->Paused();
    // Three seconds of frames while paused: a wait counted in scaled time would not end here.
    Frames(60 * 3);
    EXPECT_TRUE(ResultsShown()) << "the results wait in real time";
    EXPECT_EQ(Shown(panel->totalScore), "80");
    EXPECT_TRUE(AudioListener::IsPaused());
    // The ride is already over, but resuming still has to release the listener that the pause
    // stopped.
    menu->ResumeGame();
    EXPECT_FALSE(AudioListener::IsPaused());
}

} // namespace
