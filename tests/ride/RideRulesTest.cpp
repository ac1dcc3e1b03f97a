/*
 * Plays short rides at 60 frames a second and checks the rules of scoring, the four modes'
 * endings, the saved results, event listeners, the HUD's readout and the autopilot's summary. A
 * test puts its choices into `options` or the preferences first, because StartRide is what turns
 * them into a ride. RunCountdown then brings the ride to its running state, where a test sets the
 * measured speed and steps frames. Saving happens a second after game over, so checks of saved
 * keys step about 62 frames first. The player and pause events belong to the classes and not to
 * one ride, so listeners that capture a test's locals are taken off before it ends.
 */
#include "ride/RideFixture.h"

#include "content/Autopilot.h"
#include "content/hud/RideHud.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/RideInput.h"
#include "platform/log/Log.h"

#include <functional>
#include <limits>

namespace {

using Rules = RideFixture;

// The engine already runs while the controls are held. After 180 frames (3 s) the ride has not
// begun; 62 more bring it to 4.03 s, two frames past the mark. The bike must still stand at its
// spawn point with no rotation, so nothing may move it during the countdown.
TEST_F(Rules, CountdownHoldsTheControlsForFourSeconds) {
    StartRide();
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(VehicleController::PlayerVehicle(), Vehicle());
    EXPECT_FALSE(Vehicle()->canControl);
    EXPECT_TRUE(Vehicle()->engineRunning);
    Frames(60 * 3);
    EXPECT_FALSE(ride->gameStarted);
    Frames(60 * 1 + 2);
    EXPECT_TRUE(ride->gameStarted);
    EXPECT_TRUE(Vehicle()->canControl);
    EXPECT_EQ(ride->player->transform.Position(), Vector3(2, 0, 0));
    EXPECT_EQ(ride->player->transform.Rotation(), Math::Identity());
}

TEST_F(Rules, OneSecondAtHundredWithoutNitroAddsTen) {
    StartRide();
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    // The handler measures its first step from the origin, so this drops the jump from there to
    // the spawn point from the measured second.
    p->previousPosition = p->transform->Position();
    float before = p->score;
    for (int i = 0; i < 60; ++i) {
        // Set again before each frame, so that all 60 frames count at 100 without relying on the
        // reading to last from one to the next. Each frame then adds about 10 / 60 = 0.167 to the
        // score.
        Vehicle()->SetMeasuredSpeed(100);
        Frames(1);
    }
    EXPECT_NEAR(p->score - before, 10.f, 0.01f);
    EXPECT_FLOAT_EQ(p->speed, 100);
}

// Both limits are inclusive: 20 scores and 19.99 does not, 100 is high speed and 99.9 is not. The
// case at 99.9 follows the one at 100, so it also shows that the current high-speed run falls back
// to zero in the first slower frame.
TEST_F(Rules, ThresholdsCountAtExactlyTheirValue) {
    StartRide();
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    struct Case {
        float speed;
        bool scores, highSpeed;
    };
    for (Case c : {Case{20, true, false}, Case{19.99f, false, false}, Case{100, true, true},
                   Case{99.9f, true, false}}) {
        float score = p->score, total = p->highSpeedTotal;
        Vehicle()->SetMeasuredSpeed(c.speed);
        Frames(1);
        EXPECT_EQ(p->score > score, c.scores) << c.speed;
        EXPECT_EQ(p->highSpeedTotal > total, c.highSpeed) << c.speed;
        EXPECT_EQ(p->highSpeedCurrent > 0, c.highSpeed) << c.speed;
    }
}

// Three conditions must hold together: mode 1, x at or left of 0, and a speed of at least 50. In
// mode 1 the case at x = 0.1 fails by position alone and the one at 49.9 by speed alone, while the
// other modes count nothing even at x = -3.
TEST_F(Rules, AgainstTheTrafficCountsOnlyInTwoWayModeLeftOfTheCentre) {
    for (int mode : {0, 1, 2, 3}) {
        options.mode = mode;
        StartRide();
        RunCountdown();
        KQ_PlayerHandler* p = Player();
        struct Case {
            float x, speed;
            bool counts;
        };
        for (Case c :
             {Case{0, 50, true}, Case{-3, 50, true}, Case{0.1f, 50, false}, Case{-3, 49.9f, false}}) {
            // Only x changes; keeping z avoids a jump along the road between cases.
            p->transform->SetPosition({c.x, 0, p->transform->Position().z});
            float before = p->opposideDirectionTotal;
            Vehicle()->SetMeasuredSpeed(c.speed);
            Frames(1);
            bool grew = p->opposideDirectionTotal > before;
            EXPECT_EQ(grew, c.counts && mode == 1) << "mode " << mode << " x " << c.x << " speed " << c.speed;
            EXPECT_EQ(p->opposideDirectionCurrent > 0, c.counts && mode == 1);
        }
    }
}

TEST_F(Rules, TimeAttackEndsInTheFrameTheClockRunsOutThenSavesOneSecondLater) {
    options.mode = 2;
    StartRide();
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    int died = 0;
    KQ_PlayerHandler::OnPlayerDied.Add([&](KQ_PlayerHandler*) { ++died; });
    p->timeLeft = 0.04f; // runs out in the third frame of 1/60 s
    p->score = 1234.9f;
    int frames = 0;
    // The cap of 100 frames makes a clock that never runs out fail the test instead of hanging it.
    while (!p->gameOver && frames < 100) {
        float before = p->timeLeft;
        Vehicle()->SetMeasuredSpeed(10); // below the scoring speed: the score stays put
        Frames(1);
        ++frames;
        if (!p->gameOver) {
            // A ride that goes on must have had the whole frame's time left: 0.04 leaves 0.023
            // after one frame and 0.007 after two, which is less than the 0.0167 the third needs,
            // so the third ends it.
            EXPECT_GE(before - Time::DeltaTime(), 0.f);
        }
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(p->timeLeft, 0.f);
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(Vehicle()->canControl);
    EXPECT_FALSE(Vehicle()->engineRunning);
    // 59 frames are 0.98 s, just short of the save; two more make 1.02 s, just past it.
    Frames(59);
    EXPECT_FALSE(prefs->HasKey(PrefKeys::BestScoreTimeAttack));
    Frames(2);
    EXPECT_EQ(prefs->GetInt(PrefKeys::BestScoreTimeAttack), 1234 + 0); // truncated, the ride's last score
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalPlayedCount), 1);
    // After game over the HUD values stand still while the crank keeps turning.
    float score = p->score;
    Frames(10);
    EXPECT_EQ(p->score, score);
    // The listener holds a reference to the local `died`, so it must be gone before the test
    // returns. Clear drops all other listeners of the event too, which is why it comes last.
    KQ_PlayerHandler::OnPlayerDied.Clear();
}

TEST_F(Rules, GameOverWaitsForRealTimeNotGameTime) {
    StartRide();
    RunCountdown();
    // Game time stands still before the ride ends, so a wait counted in scaled time would never
    // finish and the keys below would stay unwritten.
    Time::SetTimeScale(0);
    Player()->OnGameOver(0);
    Frames(61);
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalPlayedCount), 1);
    EXPECT_TRUE(prefs->HasKey(PrefKeys::BestScoreOneWay));
}

// The gauge starts at 100 and does nothing until the speed first goes above 80. From then on it
// gains 5 a second above 80, loses 10 a second at 80 or below, stays within 0 to 100, and ends the
// ride at 0.
TEST_F(Rules, BombGaugeArmsAboveEightyThenGainsAndDrainsAndExplodesAtZero) {
    options.mode = 3;
    StartRide();
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    auto ride60 = [&](float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            Vehicle()->SetMeasuredSpeed(speed);
            Frames(1);
        }
    };
    ride60(30, 120); // slow before arming: the gauge stays full
    EXPECT_FALSE(p->bombTriggered);
    EXPECT_EQ(p->bombHealth, 100);
    ride60(80, 30); // exactly 80 does not arm
    EXPECT_FALSE(p->bombTriggered);
    ride60(81, 1); // arms, no gain in that frame
    EXPECT_TRUE(p->bombTriggered);
    EXPECT_EQ(p->bombHealth, 100);
    ride60(80, 60); // exactly 80 drains once armed: 10 per second
    EXPECT_NEAR(p->bombHealth, 90, 0.01f);
    ride60(120, 60); // gains 5 per second
    EXPECT_NEAR(p->bombHealth, 95, 0.01f);
    // Ten seconds of gain would bring 95 to 145, so this reaches the upper limit well before the
    // last frame.
    ride60(200, 600); // never above 100
    EXPECT_EQ(p->bombHealth, 100);
    int frames = 0;
    while (!p->gameOver && frames < 2000) {
        ride60(10, 1);
        ++frames;
        EXPECT_GE(p->bombHealth, 0.f);
    }
    EXPECT_TRUE(p->gameOver);
    EXPECT_EQ(p->bombHealth, 0.f);
    // The frame of tolerance leaves room for rounding over some 600 small subtractions.
    EXPECT_NEAR(frames, 600, 1); // 100 at 10 per second
    EXPECT_TRUE(p->rigid->isKinematic);
    Frames(62);
    EXPECT_TRUE(prefs->HasKey(PrefKeys::BestScoreBomb));
}

TEST_F(Rules, ComboResetsOnlyAfterTwoSecondsWithoutANearMiss) {
    StartRide();
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    p->combo = 3;
    // With the timer at zero, the frame counts below are the timer's own: 119 frames fall short of
    // 2 s and 121 pass it.
    p->comboTime = 0;
    Frames(119); // 1.983 s
    EXPECT_EQ(p->combo, 3);
    Frames(2);
    EXPECT_EQ(p->combo, 0);
}

// Values on the limit are left alone: speed 5, x of 10 either way, y of 10. Beyond it the bike
// goes back to the middle of the road, 2 up and 10 further on (z 50 becomes 60), facing straight
// ahead at 20 units a second.
TEST_F(Rules, StuckCheckBoundaries) {
    StartRide();
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    p->rigid->isKinematic = false; // the check leaves kinematic bodies alone
    struct Case {
        Vector3 at;
        float speed;
        bool resets;
    };
    for (Case c :
         {Case{{0, 0, 50}, 5, false}, Case{{10, 0, 50}, 20, false}, Case{{-10, 10, 50}, 20, false},
          Case{{0, 0, 50}, 4.9f, true}, Case{{10.01f, 0, 50}, 20, true}, Case{{0, -10.5f, 50}, 20, true}}) {
        // The 30 degree turn makes the reset of the rotation visible. CheckStatus is then called
        // directly with no frame between, so physics cannot move the body off its boundary value.
        p->transform->SetPositionAndRotation(c.at, Math::Euler(0, 30, 0));
        p->speed = c.speed;
        p->CheckStatus();
        if (c.resets) {
            EXPECT_EQ(p->transform->Position(), Vector3(0, 2, 60)) << c.at.x << " " << c.speed;
            EXPECT_EQ(p->transform->Rotation(), Math::Identity());
            EXPECT_EQ(p->rigid->Velocity(), Vector3(0, 0, 20));
        } else {
            EXPECT_EQ(p->transform->Position(), c.at) << c.at.x << " " << c.at.y << " " << c.speed;
        }
    }
}

// Both x = 30 and a speed of 0 would trigger a reset by themselves; without a road pool neither
// does.
TEST_F(Rules, StuckCheckNeedsARoadPool) {
    options.roadPool = false;
    StartRide();
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    p->rigid->isKinematic = false;
    p->transform->SetPosition({30, 0, 0});
    p->speed = 0;
    p->CheckStatus();
    EXPECT_EQ(p->transform->Position(), Vector3(30, 0, 0));
}

TEST_F(Rules, FirstRunningFrameAddsTheDistanceFromTheOrigin) {
    StartRide();
    RunCountdown();
    Frames(1); // the first running frame measures from (0,0,0) to the spawn point (2,0,0)
    // Two units of road count as 0.002, so distance is kept in thousandths of a unit of position.
    EXPECT_NEAR(Player()->distance, 0.002f, 1e-6f);
}

TEST_F(Rules, CrankTurnsTwelveDegreesASecondBeforeTheStart) {
    StartRide();
    GameObject* crank = Player()->pipe.Get();
    Quaternion before = crank->transform.LocalRotation();
    Frames(60);
    EXPECT_NEAR(Math::Angle(before, crank->transform.LocalRotation()), 12, 0.05f);
}

// An unknown mode plays as one-way but keeps its score out of every mode's key, the one-way key
// included.
TEST_F(Rules, ModeOutsideTheFourRidesOneWayAndWritesNoScore) {
    options.mode = 7;
    StartRide();
    EXPECT_EQ(ride->mode, KQ_GamePlayHandler::Mode::OneWay);
    RunCountdown();
    Player()->OnGameOver(0);
    Frames(62);
    for (const char* key : {PrefKeys::BestScoreOneWay, PrefKeys::BestScoreTwoWay,
                            PrefKeys::BestScoreTimeAttack, PrefKeys::BestScoreBomb})
        EXPECT_FALSE(prefs->HasKey(key)) << key;
    // The ride is still counted, which also proves that the save step has run and the keys above
    // are not missing merely because it was too early.
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalPlayedCount), 1);
}

// The key holds the latest score and not the highest: 9000 gives way to 12, which is 12.7 with its
// fraction cut off.
TEST_F(Rules, ALowerScoreOverwritesTheModesKey) {
    prefs->SetInt(PrefKeys::BestScoreOneWay, 9000);
    prefs->SetInt(PrefKeys::TotalPlayedCount, 4);
    StartRide();
    RunCountdown();
    Player()->score = 12.7f;
    Player()->OnGameOver(0);
    Frames(62);
    EXPECT_EQ(prefs->GetInt(PrefKeys::BestScoreOneWay), 12);
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalPlayedCount), 5);
}

// The count stays at 2147483647 once there, because adding one more would overflow a signed 32-bit
// integer.
TEST_F(Rules, TheRideCountStopsAtItsTop) {
    struct Case {
        int32_t saved;
        int32_t expected;
    };
    const int32_t top = std::numeric_limits<int32_t>::max();
    for (Case c : {Case{0, 1}, Case{top - 1, top}, Case{top, top}}) {
        prefs->SetInt(PrefKeys::TotalPlayedCount, c.saved);
        StartRide();
        RunCountdown();
        Player()->OnGameOver(0);
        Frames(62);
        EXPECT_EQ(prefs->GetInt(PrefKeys::TotalPlayedCount), c.expected) << "saved " << c.saved;
    }
}

TEST_F(Rules, VehicleIndexOutsideTheListRidesTheFirstVehicleAndLogs) {
    Log::Capture capture;
    for (int index : {5, -1}) {
        options.carIndex = index;
        StartRide();
        ASSERT_NE(ride->player.Get(), nullptr);
        EXPECT_EQ(ride->player->GetName(), "First");
    }
    EXPECT_EQ(capture.Count(Log::Channel::Error, "outside the vehicle list"), 2);
    options.carIndex = 1;
    StartRide();
    EXPECT_EQ(ride->player->GetName(), "Second");
    // The vehicle index is still 1 here, yet bomb mode puts the rider on its own vehicle.
    options.mode = 3;
    StartRide();
    EXPECT_EQ(ride->player->GetName(), "Bomber");
}

TEST_F(Rules, WithoutADashboardTheHandlerNeverRuns) {
    options.dashboard = false;
    StartRide();
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->IsEnabled());
    Vehicle()->SetMeasuredSpeed(100);
    Frames(60);
    // A second at 100 is worth 10 points to a running handler, so zero shows that it did not run.
    EXPECT_EQ(p->score, 0);
}

TEST_F(Rules, APlayerWithoutItsVehicleControllerStopsRunningAndSaysSoOnce) {
    StartRide();
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    ASSERT_NE(p, nullptr);
    Frames(2);
    float score = p->score, distance = p->distance;
    engine.Destroy(Vehicle());
    Log::Capture capture;
    // Two seconds give a message repeated per frame 120 chances to show up, while exactly one is
    // allowed.
    Frames(120);
    EXPECT_EQ(p->score, score);
    EXPECT_EQ(p->distance, distance);
    std::vector<std::string> errors = capture.Lines(Log::Channel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ride/KQ_PlayerHandler.cpp:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("KQ_PlayerHandler on 'First' has no vehicle controller"), std::string::npos);
}

// Whatever listens to the ride's events lets go of them when it is destroyed, so raising them
// afterwards reaches none of it.
TEST_F(Rules, ADestroyedListenerIsNeverCalled) {
    StartRide();
    RunCountdown();
    // Counts are summed over the events, so a listener left on any of them shows in the total.
    auto listeners = [&] {
        return KQ_PlayerHandler::OnPlayerSpawned.ListenerCount() +
               KQ_PlayerHandler::OnNearMiss.ListenerCount() + KQ_PlayerHandler::OnPlayerDied.ListenerCount() +
               KQ_PlayerHandler::OnPlayerCrashed.ListenerCount() +
               DashboardSource::Spawned().ListenerCount() + engine.sceneLoaded.ListenerCount();
    };
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
    };
    const Case cases[] = {
        {"gameplay handler", [](GameObject* o) { o->AddComponent<KQ_GamePlayHandler>(); }},
        {"dashboard", [](GameObject* o) { o->AddComponent<DashboardDisplay>(); }},
        {"ride HUD",
         [](GameObject* o) {
             GameObject::Create("Dashboard", &o->transform)->AddComponent<DashboardDisplay>();
             o->AddComponent<RideHud>();
         }},
        {"autopilot", [](GameObject* o) { o->AddComponent<Autopilot>(); }},
    };
    for (const Case& c : cases) {
        // The running ride has listeners of its own, so each case is compared with this count and
        // not with zero.
        size_t before = listeners();
        GameObject* o = GameObject::Create(c.name);
        c.add(o);
        EXPECT_GT(listeners(), before) << c.name;
        engine.Destroy(o);
        Frames(1);
        EXPECT_EQ(listeners(), before) << c.name;
    }
    // The ride's own listeners go with its scene: a death raised afterwards records no ride.
    engine.LoadSceneNow("Garage");
    Frames(1);
    EXPECT_EQ(listeners(), 0u);
    // The null arguments would also upset a leftover listener that uses its player or dashboard.
    KQ_PlayerHandler::OnPlayerDied.Invoke(nullptr);
    KQ_PlayerHandler::OnPlayerSpawned.Invoke(nullptr);
    DashboardSource::Spawned().Invoke(nullptr, nullptr);
    // Two seconds outlast the one-second wait before a save, so a ride recorded late would still
    // be seen.
    Frames(120);
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalPlayedCount), 0);
}

TEST_F(Rules, SoundFadesInAfterHalfASecond) {
    StartRide();
    EXPECT_EQ(AudioListener::GetVolume(), 0.f);
    Frames(28); // 0.48 s since the load
    EXPECT_EQ(AudioListener::GetVolume(), 0.f);
    Frames(4);
    float early = AudioListener::GetVolume();
    EXPECT_GT(early, 0.f);
    Frames(120);
    EXPECT_GT(AudioListener::GetVolume(), early);
    // About two and a half seconds in, the volume is still rising, so the fade is a slow one.
    EXPECT_LT(AudioListener::GetVolume(), 1.f);
}

// Paused is a toggle: a second call resumes the ride.
TEST_F(Rules, PauseTwiceRaisesPausedThenResumed) {
    StartRide();
    std::vector<std::string> seen;
    int a = KQ_GamePlayHandler::OnPaused.Add([&] { seen.push_back("paused"); });
    int b = KQ_GamePlayHandler::OnResumed.Add([&] { seen.push_back("resumed"); });
    ride->Paused();
    ride->Paused();
    EXPECT_EQ(seen, (std::vector<std::string>{"paused", "resumed"}));
    KQ_GamePlayHandler::OnPaused.Remove(a);
    KQ_GamePlayHandler::OnResumed.Remove(b);
}

TEST_F(Rules, LowBeamsOnlyAtNightAndInTheRain) {
    using L = KQ_GamePlayHandler::DayOrNight;
    for (auto [light, on] : {std::pair{L::Day, false}, std::pair{L::Night, true}, std::pair{L::Rainy, true},
                             std::pair{L::Snowy, false}}) {
        options.light = light;
        StartRide();
        EXPECT_EQ(Vehicle()->lowBeamHeadLightsOn, on) << static_cast<int>(light);
    }
}

TEST_F(Rules, TheRideHandsTheSavedControlSchemeToTheRideInput) {
    // (saved scheme, or -1 for none saved; what the ride input then reads)
    for (auto [saved, scheme] :
         {std::pair{2, RideInput::PointerSteering}, std::pair{-1, RideInput::KeyboardGamepad},
          std::pair{1, RideInput::OnScreenButtons}, std::pair{0, RideInput::KeyboardGamepad}}) {
        // The case before this one saved scheme 2, so the key has to be removed for the fallback
        // to be tested. A missing key then reads as scheme 0, keyboard and gamepad.
        if (saved < 0)
            prefs->DeleteKey(PrefKeys::ControllerType);
        else
            prefs->SetInt(PrefKeys::ControllerType, saved);
        StartRide();
        EXPECT_EQ(RideInput::Get().GetControllerType(), scheme) << saved;
    }
}

TEST_F(Rules, RestartAndBackToTheGarage) {
    StartRide();
    // The reference turns false once its object is destroyed, which proves that the restart built
    // a new handler. The fixture's `ride` pointer belongs to the old scene after that, so the new
    // handler is fetched through Instance().
    Ref<KQ_GamePlayHandler> first(ride);
    ride->RestartGame();
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(engine.ActiveScene().name, "ride");
    KQ_GamePlayHandler::Instance()->MainMenu();
    Frames(1);
    EXPECT_EQ(engine.ActiveScene().buildIndex, 1);
    EXPECT_NE(GameObject::Find("GarageRoom"), nullptr);
}

TEST_F(Rules, TheAutopilotsSummaryCountsNearMissesCoinsCrashesAndLivesOfItsRide) {
    prefs->SetInt(PrefKeys::Currency, 100);
    StartRide();
    // The rider must start before the currency changes and the crashes are raised, since coins are
    // the difference from the ride's beginning (130 - 100 = 30) and crashes are counted from
    // events.
    Autopilot* rider = Autopilot::Start(engine);
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    prefs->SetInt(PrefKeys::Currency, 130); // picked up during the ride
    KQ_PlayerHandler::OnPlayerCrashed.Invoke(p);
    KQ_PlayerHandler::OnPlayerCrashed.Invoke(p);
    p->nearMisses = 4;
    p->lives = 1;
    Frames(1);
    std::string running = rider->Summary("seconds");
    EXPECT_NE(running.find("\"coins\":30"), std::string::npos) << running;
    p->OnGameOver(0);
    // Coins are fixed when the ride ends; counted on, they would come to 400.
    prefs->SetInt(PrefKeys::Currency, 500); // granted after the ride: not collected in it
    Frames(1);
    std::string ended = rider->Summary("seconds");
    for (const char* key : {"\"near_misses\":4", "\"coins\":30", "\"crashes\":2", "\"lives_left\":1"})
        EXPECT_NE(ended.find(key), std::string::npos) << key << "\n" << ended;
}

// The crash that costs the last life ends the ride (it raises no OnPlayerCrashed): it counts too.
TEST_F(Rules, TheAutopilotsSummaryCountsTheCrashThatEndedTheRide) {
    StartRide();
    Autopilot* rider = Autopilot::Start(engine);
    RunCountdown();
    KQ_PlayerHandler* p = Player();
    KQ_PlayerHandler::OnPlayerCrashed.Invoke(p);
    KQ_PlayerHandler::OnPlayerCrashed.Invoke(p);
    // Having no lives left is what marks the end as a crash, giving 2 raised crashes plus the
    // final one, 3 in all.
    p->lives = 0;
    p->OnGameOver(0);
    Frames(1);
    std::string ended = rider->Summary("seconds");
    for (const char* key : {"\"ended\":\"crash\"", "\"crashes\":3", "\"lives_left\":0"})
        EXPECT_NE(ended.find(key), std::string::npos) << key << "\n" << ended;
}

TEST_F(Rules, DashboardShowsTheHandlersValues) {
    StartRide();
    RunCountdown();
    Player()->score = 77;
    prefs->SetInt(PrefKeys::Currency, 340);
    // A refresh waits 0.04 s, or 2.4 frames, so the third frame is the first sure to show the new
    // values.
    Frames(3);
    auto* dash = engine.FindObjectOfType<DashboardDisplay>();
    ASSERT_TRUE(dash->bound);
    EXPECT_EQ(dash->shown.score, 77);
    EXPECT_EQ(dash->shown.coins, 340);

    // Switched off and on again (as a menu over the HUD does), it keeps one refresh loop, not
    // one more per switch-on: at 60 frames a second a 0.04 s wait ends on every third frame.
    for (int i = 0; i < 3; ++i) {
        dash->SetEnabled(false);
        Frames(1);
        dash->SetEnabled(true);
        Frames(1);
    }
    int refreshes = 0;
    int listener = dash->refreshed.Add([&](const DashboardReadout&) { ++refreshes; });
    Frames(60);
    dash->refreshed.Remove(listener);
    // One loop gives 60 / 3 = 20 refreshes; a loop left over from each of the three switch-ons
    // would make it about 80.
    EXPECT_NEAR(refreshes, 20, 1);
}

} // namespace
