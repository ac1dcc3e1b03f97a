// The ride scenes' own screens: results, pause menu and the run's sound manager, as the game
// builds them.

#include "content/Content.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_OptionsHandler.h"
#include "ride/KQ_PlayerHandler.h"

#include <gtest/gtest.h>

namespace {

// Runs the game's own registered scenes on a new engine and an in-memory preference store for each
// test. The store is declared before the engine, so the engine is destroyed first.
struct RideScreensScene : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    RideScreensScene() {
        PreferenceStore::SetCurrent(prefs.get());
        Content::Register(engine);
    }
    // This body runs before the members are destroyed, so the global pointer is cleared while the
    // store still exists.
    ~RideScreensScene() override { PreferenceStore::SetCurrent(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
    bool Active(const char* path) {
        GameObject* o = engine.FindObject(path);
        // A path that finds nothing counts as inactive, so a false answer does not tell a hidden
        // object from an absent one.
        return o && o->ActiveInHierarchy();
    }
    void EndRide() {
        KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
        ASSERT_TRUE(ride && ride->player);
        ride->player->GetComponent<KQ_PlayerHandler>()->OnGameOver(0);
        // 180 steps of 1/60 s make three seconds, time for the results to come up after the last
        // life is lost.
        Frames(60 * 3);
    }
};

TEST_F(RideScreensScene, EachRideEndsOnItsResultsAndTheirButtonsRestartOrLeave) {
    // One engine plays the three scenes in turn, so anything a ride leaves behind, such as paused
    // audio, would show in the next pass.
    for (const char* scene : {"island", "city", "desert"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        Frames(2);
        EXPECT_FALSE(Active("GameoverCanvas/Results"));
        EXPECT_FALSE(Active("PauseCanvas/PauseMenu"));
        ASSERT_NE(SoundManager::Instance(), nullptr);
        EndRide();
        EXPECT_TRUE(Active("GameoverCanvas/Results"));
        EXPECT_TRUE(AudioListener::IsPaused());
        ASSERT_TRUE(UiSystem::Get().Click("GameoverCanvas/Results/Card/RestartButton"));
        Frames(2);
        EXPECT_EQ(engine.ActiveScene().name, scene);
        EXPECT_FALSE(Active("GameoverCanvas/Results")) << "a fresh ride";
        EXPECT_FALSE(AudioListener::IsPaused());
    }
    // Three loads and three restarts have gone by, and a manager added by any of them would be
    // counted here.
    EXPECT_EQ(engine.FindObjectsOfType<SoundManager>().size(), 1u) << "one sound manager for the whole run";
    // The loop left the restarted desert ride running, and it has to end before its results can
    // offer the garage button.
    EndRide();
    ASSERT_TRUE(UiSystem::Get().Click("GameoverCanvas/Results/Card/GarageButton"));
    Frames(2);
    EXPECT_EQ(engine.ActiveScene().name, "Garage");
    EXPECT_NE(SoundManager::Instance(), nullptr) << "the sound manager came along";
}

TEST_F(RideScreensScene, EscapePausesTheRideAndTheSoundSwitchTakesTheCamerasEars) {
    ASSERT_TRUE(engine.LoadSceneNow("city"));
    Frames(2);
    ASSERT_TRUE(Active("Main Camera/Audio Listener"));
    auto* menu = engine.FindObjectOfType<KQ_OptionsHandler>();
    ASSERT_NE(menu, nullptr);
    engine.System<Input>().TapKey(Key::Escape);
    Frames(2);
    EXPECT_TRUE(Active("PauseCanvas/PauseMenu/PauseButtons"));
    EXPECT_EQ(Time::TimeScale(), 0.f);
    // No frame runs between this click and its checks, so the switch has to act within Click
    // itself, even with the time scale at 0.
    ASSERT_TRUE(UiSystem::Get().Click("PauseCanvas/PauseMenu/PauseButtons/Card/SoundOffButton"));
    EXPECT_FALSE(Active("Main Camera/Audio Listener"));
    EXPECT_FALSE(Active("SoundManager"));
    EXPECT_TRUE(Active("PauseCanvas/PauseMenu/PauseButtons/Card/SoundOffButton/Tick"));
    ASSERT_TRUE(UiSystem::Get().Click("PauseCanvas/PauseMenu/PauseButtons/Card/SoundOnButton"));
    EXPECT_TRUE(Active("Main Camera/Audio Listener"));
    EXPECT_TRUE(Active("SoundManager"));
    ASSERT_TRUE(UiSystem::Get().Click("PauseCanvas/PauseMenu/PauseButtons/Card/ResumeButton"));
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(Active("PauseCanvas/PauseMenu"));
}

} // namespace
