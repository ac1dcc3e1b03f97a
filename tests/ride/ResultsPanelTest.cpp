// The results screen at the end of a ride: what it shows, what it pays, the best score and the
// count-up.

#include "ride/RideScreensFixture.h"

#include "core/PrefKeys.h"
#include "platform/log/Log.h"
#include "platform/racing/LabelSlide.h"
#include "platform/racing/NumberCounter.h"

#include <optional>

namespace {

using Results = RideScreens;

// Plays one ride per case with its totals set by hand, then compares the labels and the saved
// balance. Coins are the total times its multiplier with the fraction cut off: in the last case
// 1.999 km gives 199, 7 near misses 70, 12.34 gives 61 and 2.55 gives 25.
TEST_F(Results, ShowsEachLineWithItsCoinsAndPaysAllButTheWrongWay) {
    struct Case {
        const char* what;
        int mode;
        float distance;
        int nearMisses;
        float highSpeed, wrongWay;
        const char *distanceText, *nearMissText, *highSpeedText, *wrongWayText;
        int distanceCoins, nearMissCoins, highSpeedCoins, wrongWayCoins;
    };
    // Multipliers: distance 100, near misses 10, high speed 5, against the traffic 10.
    const Case cases[] = {
        {"3.456 km", 0, 3.456f, 0, 0, 0, "3.46", "0", "0.0", "0.0", 345, 0, 0, 0},
        {"40 s against the traffic", 1, 0, 0, 0, 40, "0.00", "0", "0.0", "40.0", 0, 0, 0, 400},
        {"a bit of everything", 1, 1.999f, 7, 12.34f, 2.55f, "2.00", "7", "12.3", "2.5", 199, 70, 61, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options.mode = c.mode;
        StartRide();
        RunCountdown();
        prefs->SetInt(PrefKeys::Currency, 1000);
        KQ_PlayerHandler* p = Player();
        p->distance = c.distance;
        p->nearMisses = c.nearMisses;
        p->highSpeedTotal = c.highSpeed;
        p->opposideDirectionTotal = c.wrongWay;
        Log::Capture log;
        Player()->OnGameOver(0);
        // 59 frames of 1/60 s are about 0.98 s, just short of the second, so neither the panel nor
        // the payment may have come yet.
        Frames(59);
        EXPECT_FALSE(ResultsShown()) << "the results wait a second";
        EXPECT_EQ(prefs->GetInt(PrefKeys::Currency), 1000);
        Frames(60 * 2);
        ASSERT_TRUE(ResultsShown());
        EXPECT_EQ(Shown(panel->totalDistance), c.distanceText);
        EXPECT_EQ(Shown(panel->totalNearMiss), c.nearMissText);
        EXPECT_EQ(Shown(panel->totalOverspeed), c.highSpeedText);
        EXPECT_EQ(Shown(panel->totalOppositeDirection), c.wrongWayText);
        EXPECT_EQ(Shown(panel->totalDistanceMoney), std::to_string(c.distanceCoins));
        EXPECT_EQ(Shown(panel->totalNearMissMoney), std::to_string(c.nearMissCoins));
        EXPECT_EQ(Shown(panel->totalOverspeedMoney), std::to_string(c.highSpeedCoins));
        EXPECT_EQ(Shown(panel->totalOppositeDirectionMoney), std::to_string(c.wrongWayCoins));
        // The wrong-way coins are left out of the payment although the panel's total includes
        // them: the last case shows 355 but adds 330, for a balance of 1330.
        int paid = c.distanceCoins + c.nearMissCoins + c.highSpeedCoins;
        EXPECT_EQ(Shown(panel->totalMoney), std::to_string(paid + c.wrongWayCoins));
        EXPECT_EQ(prefs->GetInt(PrefKeys::Currency), 1000 + paid);
        // Every label got both messages and has finished its animation.
        EXPECT_EQ(log.ErrorText(), "");
        for (auto* slide : panel->gameObject->GetComponentsInChildren<LabelSlide>())
            EXPECT_FALSE(slide->Sliding());
        for (auto* count : panel->gameObject->GetComponentsInChildren<NumberCounter>())
            EXPECT_FALSE(count->Counting());
    }
}

// Records the score text in every frame once the results are up.
struct ScoreProbe : Component {
    PR_COMPONENT(ScoreProbe, Component)
public:
    KQ_GameOverPanel* panel = nullptr;
    std::vector<std::string> shown;
    int soundingFrames = 0;
    // Frames with the panel content hidden are skipped, so shown[0] is the score text of the first
    // frame with the results up.
    void LateUpdate() override {
        if (!panel->content->ActiveSelf()) return;
        shown.push_back(panel->totalScore->GetText());
        SoundManager* sounds = SoundManager::Instance();
        soundingFrames += sounds && sounds->soundsAudioSource->IsPlaying();
    }
};
PR_DESCRIBE(ScoreProbe) {}

// Checks the score text frame by frame. The table fits a step of a fiftieth of the whole score,
// rounded down but at least 1, for at most 50 steps: 149.7 counts 2, 4 and so on to 100, then
// jumps to 149, while 30 counts by ones and ends on 30.
TEST_F(Results, TheScoreCountsUpOneStepAFrameThenShowsTheWholeScoreAndHoldsTheSound) {
    struct Case {
        float score;
        int steps, increment;
        const char* final;
    };
    const Case cases[] = {{120, 50, 2, "120"}, {30, 30, 1, "30"},    {149.7f, 50, 2, "149"},
                          {50, 50, 1, "50"},   {49.9f, 49, 1, "49"}, {0, 0, 1, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        StartRide();
        RunCountdown();
        Player()->score = c.score;
        auto* probe = GameObject::Create("Probe")->AddComponent<ScoreProbe>();
        probe->panel = panel;
        Player()->OnGameOver(0);
        Frames(60 * 3);
        // Strictly more entries than steps keeps the indexing below in range and leaves at least
        // one entry for the final text.
        ASSERT_GT(probe->shown.size(), static_cast<size_t>(c.steps));
        for (int i = 0; i < c.steps; ++i)
            ASSERT_EQ(probe->shown[i], std::to_string(c.increment * (i + 1))) << i;
        for (size_t i = c.steps; i < probe->shown.size(); ++i)
            ASSERT_EQ(probe->shown[i], c.final) << i;
        EXPECT_TRUE(AudioListener::IsPaused());
        EXPECT_FALSE(Effects()->IsPlaying()) << "the coin sound is stopped at the end";
        // A score of 0 has no steps, so there is no counting during which the coins could ring.
        if (c.steps > 1) {
            EXPECT_GT(probe->soundingFrames, 0) << "coins ring while it counts";
        }
    }
}

// An empty optional stands for a missing key, both before the ride and after it. Scores count in
// whole points: 1234.9 is saved as 1234, and 500.5 leaves a best of 500 as it was.
TEST_F(Results, TheBestScoreIsKeptOnlyWhenTheRideBeatsIt) {
    struct Case {
        std::optional<int> best;
        float score;
        std::optional<int> saved;
        const char* shown;
    };
    const Case cases[] = {
        {{}, 1234.9f, 1234, "1234"}, // truncated
        {{}, 0, {}, "0"},            // nothing beaten: nothing written
        {500, 499.9f, 500, "500"},
        {500, 500, 500, "500"}, // equal is not better
        {500, 500.5f, 500, "500"},
        {500, 8000, 8000, "8000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        prefs->DeleteKey(PrefKeys::HighScore);
        if (c.best) prefs->SetInt(PrefKeys::HighScore, *c.best);
        StartRide();
        RunCountdown();
        Player()->score = c.score;
        EndRide();
        // HasKey tells a score that was not written from a written 0, which the number alone could
        // not do.
        EXPECT_EQ(prefs->HasKey(PrefKeys::HighScore), c.saved.has_value());
        if (c.saved) {
            EXPECT_EQ(prefs->GetInt(PrefKeys::HighScore), *c.saved);
        }
        EXPECT_EQ(Shown(panel->highScoreText), c.shown);
    }
}

// Raises the end twice through OnGameOver and once through the event itself. The pay must come
// once: 2 km gives 200 and 3 near misses 30, so 10 becomes 240.
TEST_F(Results, ARideIsPaidOnceWhateverRaisesItsEndAgain) {
    StartRide();
    RunCountdown();
    prefs->SetInt(PrefKeys::Currency, 10);
    Player()->distance = 2;
    Player()->nearMisses = 3;
    Player()->score = 300;
    Player()->OnGameOver(0);
    Frames(10);
    Player()->OnGameOver(0); // a contact after the end, within the second
    Frames(60 * 3);
    // Invoking the event reaches its listeners without going through OnGameOver, so a check there
    // alone would not keep the payment single.
    KQ_PlayerHandler::OnPlayerDied.Invoke(Player()); // and once more with the results up
    Frames(60 * 3);
    EXPECT_EQ(prefs->GetInt(PrefKeys::Currency), 10 + 200 + 30);
    EXPECT_EQ(Shown(panel->totalScore), "300");
    EXPECT_TRUE(panel->ResultsStarted());
}

TEST_F(Results, AMissingTextIsNamedOnceAndTheRestFillsInAndPays) {
    StartRide();
    RunCountdown();
    panel->totalNearMiss = nullptr;
    prefs->SetInt(PrefKeys::Currency, 0);
    Player()->distance = 1.5f;
    Player()->nearMisses = 4;
    Log::Capture log;
    Player()->OnGameOver(0);
    Frames(60 * 3);
    Player()->OnGameOver(0);
    Frames(60 * 3);
    // The end is raised twice, yet one error line in all is expected; the next check ties that
    // line to the missing field.
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u) << log.ErrorText();
    EXPECT_EQ(log.Count(Log::Channel::Error, "totalNearMiss"), 1);
    // The near-miss coins have their own label, so they must still appear: 4 × 10 is 40, and with
    // 150 for 1.5 km the total is 190.
    EXPECT_EQ(Shown(panel->totalNearMissMoney), "40");
    EXPECT_EQ(Shown(panel->totalDistance), "1.50");
    EXPECT_EQ(Shown(panel->totalMoney), "190");
    EXPECT_EQ(prefs->GetInt(PrefKeys::Currency), 190);
}

} // namespace
