// The countdown of the checkpoint ride: what each drive type shows and runs, the warning loop,
// checkpoints restoring it, and the ride ending when it runs out.

#include "CheckpointFixture.h"
#include "platform/log/Log.h"

using Progression = GameManager::Progression;

TEST_F(CheckpointFixture, CountdownDisplayAndWarningLoop) {
    // The selected mode is sent along with the Start event, hence the 2 in the pair below.
    prefs->SetInt(PrefKeys::SelectedModeIndex, 2);
    StartRide();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(Progression::Start, 2));
    EXPECT_EQ(TimeText(), "30 s");
    // 63 frames go a little past the first tick, so the check does not hang on the exact frame of
    // the tick.
    Seconds(1.05f);
    EXPECT_EQ(TimeText(), "29 s");
    Seconds(1);
    EXPECT_EQ(TimeText(), "28 s");

    // The warning begins below 10: the tick to 10 is still silent and the tick to 9 starts it.
    ASSERT_TRUE(RunUntil([&] { return manager->checkpointTime == 10; }));
    EXPECT_FALSE(manager->WarningPlaying());
    ASSERT_TRUE(RunUntil([&] { return manager->checkpointTime == 9; }));
    EXPECT_EQ(TimeText(), "9 s");
    EXPECT_TRUE(manager->WarningPlaying());
    EXPECT_TRUE(manager->TimeSource()->loop);
    Seconds(2.5f);
    EXPECT_TRUE(manager->WarningPlaying()) << "the warning keeps looping";

    // A checkpoint replaces the countdown and silences the warning at once; the display keeps
    // its value until the next tick.
    std::string shown = TimeText();
    manager->CheckpointTime(30);
    EXPECT_FALSE(manager->WarningPlaying());
    EXPECT_EQ(TimeText(), shown);
    ASSERT_TRUE(RunUntil([&] { return manager->checkpointTime == 29; }));
    EXPECT_EQ(TimeText(), "29 s");
    // Counting down a second time shows that a silenced warning starts again at the same value.
    ASSERT_TRUE(RunUntil([&] { return manager->checkpointTime == 10; }));
    EXPECT_FALSE(manager->WarningPlaying());
    ASSERT_TRUE(RunUntil([&] { return manager->checkpointTime == 9; }));
    EXPECT_TRUE(manager->WarningPlaying());
    EXPECT_FALSE(manager->Ended());
}

TEST_F(CheckpointFixture, DriveTypesShowAndRunTheCountdown) {
    struct Case {
        int driveType;
        bool shown;
        bool runs;
    };
    // Types 0 and 2 show the panel and count down, 1 and 3 do neither. The unknown type 7 hides
    // the panel, yet its countdown runs.
    for (Case c : {Case{0, true, true}, Case{1, false, false}, Case{2, true, true}, Case{3, false, false},
                   Case{7, false, true}}) {
        SCOPED_TRACE(c.driveType);
        driveType = c.driveType;
        StartRide();
        EXPECT_EQ(manager->timeTrialMenu->ActiveSelf(), c.shown);
        Seconds(2.1f);
        // 2.1 s holds two ticks, 30 to 28. Each case loads the scene anew, so it starts from 30
        // again.
        EXPECT_EQ(manager->checkpointTime, c.runs ? 28 : 30);
    }
}

TEST_F(CheckpointFixture, RunningOutOfTimeEndsTheRideAsFailed) {
    // The saved coins are the starting score, and the end panel repeats them because nothing is
    // earned here.
    prefs->SetInt(PrefKeys::Coins, 1200);
    StartRide();
    EXPECT_EQ(manager->totalScoreText->GetText(), "1200");
    ASSERT_TRUE(RunUntil([&] { return manager->checkpointTime == 1; }));
    EXPECT_FALSE(manager->Ended());
    // One tick is left, so 120 frames, two seconds, are ample.
    ASSERT_TRUE(RunUntil([&] { return manager->Ended(); }, 120));
    EXPECT_EQ(manager->checkpointTime, 0);
    EXPECT_EQ(engine.time.timeScale, 0.f);
    EXPECT_TRUE(manager->finishMenu->ActiveSelf());
    EXPECT_EQ(manager->endMenuScore->GetText(), "1200");
    EXPECT_FALSE(manager->WarningPlaying());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, Progression::Fail);
    // This counts frames, not game time, so 180 steps still run although the time scale is 0.
    Seconds(3);
    EXPECT_EQ(manager->checkpointTime, 0) << "the countdown stands still after the end";
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(CheckpointFixture, WithoutAnAnalyticsSinkNothingIsSent) {
    // The fixture has installed a sink; it has to go before StartRide, because the Start event is
    // sent as the ride begins.
    GameManager::SetAnalyticsSink(nullptr);
    StartRide();
    manager->EndGame();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(manager->finishMenu->ActiveSelf());
}

TEST_F(CheckpointFixture, SavedKeysOfAnotherTypeReadAsZeroWithOneLine) {
    struct Case {
        const char* key;
        bool asText; // else saved as a float
    };
    for (Case c : {Case{PrefKeys::SelectedDriveType, true}, Case{PrefKeys::SelectedModeIndex, false},
                   Case{PrefKeys::Coins, true}}) {
        SCOPED_TRACE(c.key);
        // Clears the wrong value of the previous case, so that each case has only one bad key.
        prefs->DeleteAll();
        Log::Capture log;
        // StartRide saves the drive type itself: the wrong one goes in through the scene.
        extras = [&] {
            if (c.asText)
                prefs->SetString(c.key, "three");
            else
                prefs->SetFloat(c.key, 1.5f);
        };
        // A valid mode goes in first. The scene's extras run during the load below and replace it
        // when the mode is the key under test.
        prefs->SetInt(PrefKeys::SelectedModeIndex, 0);
        engine.LoadSceneNow("Level");
        Frames(1);
        Seconds(1.05f);
        // Over 60 frames have run by now, so a count of exactly 1 also shows that the message is
        // not repeated each frame.
        EXPECT_EQ(log.Count(Log::Channel::Error, std::string("saved ") + c.key + " is not a whole number"),
                  1);
        EXPECT_EQ(manager->totalScore, 0);
        // One tick from 30. Where another key is the bad one, the drive type is not saved at all,
        // and the ride is timed just the same.
        EXPECT_EQ(manager->checkpointTime, 29) << "read as drive type 0: timed";
    }
}
