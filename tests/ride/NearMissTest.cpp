// Near misses: cars beside the bike that it leaves behind, the bonus that grows with the combo,
// and the high beams that make the car ahead change lanes.

#include "ride/FeedbackRide.h"

namespace {

// Counts the lane changes it is asked for, as a traffic car would start one.
struct LaneChanger : Component {
    PR_COMPONENT(LaneChanger, Component)
public:
    int asked = 0;
    void ChangeLines() { ++asked; }
};
PR_DESCRIBE(LaneChanger) {
    type.Operation("ChangeLines", &LaneChanger::ChangeLines);
}

struct NearMiss : FeedbackRide {
    struct Seen {
        int score, side;
        float scoreGained; // the handler's score when the event came, minus before the step
        int combo;
    };
    std::vector<Seen> seen;
    float scoreBefore = 0;
    EventConnection listening =
        KQ_PlayerHandler::OnNearMiss.Connect([this](KQ_PlayerHandler* p, int score, int side) {
            seen.push_back({score, side, p->score - scoreBefore, p->combo});
        });

    // The bike stands at (2, 0, 0) facing +z; its side rays start 0.45 up and reach 2 units.
    static constexpr Vector3 LeftOfBike{0.8f, 0.45f, 0}, RightOfBike{3.2f, 0.45f, 0};
    static constexpr Vector3 FarBehind{0, 0.45f, -200};

    void Ride(float speed = 60) {
        StartRunningRide();
        Vehicle()->SetMeasuredSpeed(speed);
        Step(); // the handler copies the speed
    }
    void StepAndWatch() {
        scoreBefore = Player()->score;
        Step();
    }
    void Pass(GameObject* car) {
        car->transform.SetPosition(FarBehind);
        StepAndWatch();
    }
};

TEST_F(NearMiss, TheBonusGrowsWithTheComboAndTheEventCarriesItTruncated) {
    Ride();
    KQ_PlayerHandler* p = Player();
    struct Case {
        int comboBefore;
        float bonus;
        int shown;
    };
    for (Case c :
         {Case{0, 100, 100}, Case{1, 133.3333f, 133}, Case{2, 200, 200}, Case{3, 266.6667f, 266},
          Case{4, 333.3333f, 333}, Case{9, 666.6667f, 666}, Case{29, 2000, 2000}, Case{45, 2000, 2000}}) {
        p->combo = c.comboBefore;
        p->maxCombo = 0;
        p->comboTime = 1.5f;
        int missesBefore = p->nearMisses;
        seen.clear();
        GameObject* car = Box(LeftOfBike);
        Step();
        ASSERT_TRUE(p->currentTrafficCarNameLeft.has_value());
        Pass(car);
        ASSERT_EQ(seen.size(), 1u) << "combo before " << c.comboBefore;
        EXPECT_EQ(seen[0].score, c.shown);
        EXPECT_EQ(seen[0].side, 0);
        EXPECT_NEAR(seen[0].scoreGained, c.bonus, 0.01f);
        EXPECT_EQ(p->combo, c.comboBefore + 1);
        EXPECT_EQ(p->maxCombo, c.comboBefore + 1);
        EXPECT_EQ(p->nearMisses, missesBefore + 1);
        EXPECT_LT(p->comboTime, 0.05f); // restarted by the pass
        EXPECT_FALSE(p->currentTrafficCarNameLeft.has_value());
        engine.Destroy(car);
    }
}

TEST_F(NearMiss, ACarBesideTheBikeScoresOnceInTheStepAfterItLeaves) {
    Ride();
    GameObject* car = Box(RightOfBike);
    for (int i = 0; i < 40; ++i)
        Step();
    EXPECT_TRUE(seen.empty());
    Pass(car);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].side, 1);
    for (int i = 0; i < 40; ++i)
        Step();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(NearMiss, TwoSidesEndingInOneStepScoreLeftFirstAndTheComboRisesByTwo) {
    Ride();
    GameObject* left = Box(LeftOfBike);
    GameObject* right = Box(RightOfBike);
    Step();
    left->transform.SetPosition(FarBehind);
    right->transform.SetPosition(FarBehind + Vector3(5, 0, 0));
    StepAndWatch();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].side, 0);
    EXPECT_EQ(seen[0].score, 100);
    EXPECT_EQ(seen[0].combo, 1);
    EXPECT_EQ(seen[1].side, 1);
    EXPECT_EQ(seen[1].score, 133);
    EXPECT_EQ(seen[1].combo, 2);
    EXPECT_NEAR(seen[1].scoreGained, 233.3333f, 0.01f);
    EXPECT_EQ(Player()->nearMisses, 2);
}

TEST_F(NearMiss, OnlyAboveTheScoringSpeedAndTheCarIsDroppedEitherWay) {
    // The scoring speed is 20 km/h.
    for (auto [speed, scores] : {std::pair{20.f, false}, std::pair{20.5f, true}, std::pair{5.f, false}}) {
        Ride(speed);
        seen.clear();
        GameObject* car = Box(LeftOfBike);
        Step();
        Pass(car);
        EXPECT_EQ(seen.size(), scores ? 1u : 0u) << speed;
        EXPECT_FALSE(Player()->currentTrafficCarNameLeft.has_value()) << speed;
        // A dropped car is not scored later, at any speed.
        Vehicle()->SetMeasuredSpeed(100);
        Step();
        Step();
        EXPECT_EQ(seen.size(), scores ? 1u : 0u) << speed;
    }
}

TEST_F(NearMiss, OnlySolidCollidersOnTheTrafficLayerAreCars) {
    Ride();
    struct Case {
        const char* what;
        int layer;
        bool trigger;
    };
    for (Case c : {Case{"a look-ahead volume", PhysicsLayers::TrafficCar, true},
                   Case{"a barrier", PhysicsLayers::Default, false}}) {
        GameObject* thing = Box(LeftOfBike, {1, 1.4f, 4}, c.layer, c.trigger);
        Step();
        EXPECT_FALSE(Player()->currentTrafficCarNameLeft.has_value()) << c.what;
        Pass(thing);
        EXPECT_TRUE(seen.empty()) << c.what;
        engine.Destroy(thing);
    }
}

TEST_F(NearMiss, NothingIsCheckedBeforeTheStartOrAfterTheRide) {
    StartRide();
    AddFeedback();
    Vehicle()->SetMeasuredSpeed(60);
    Player()->speed = 60;
    GameObject* car = Box(LeftOfBike);
    Step();
    EXPECT_FALSE(Player()->currentTrafficCarNameLeft.has_value()); // the countdown runs
    RunCountdown();
    Step();
    ASSERT_TRUE(Player()->currentTrafficCarNameLeft.has_value());
    Player()->OnGameOver(0);
    Pass(car);
    EXPECT_TRUE(seen.empty());
    // The tracked name stays: only the check clears it.
    EXPECT_TRUE(Player()->currentTrafficCarNameLeft.has_value());
}

TEST_F(NearMiss, WithHighBeamsOnTheCarAheadIsAskedToChangeLanesEveryStep) {
    Ride();
    GameObject* car = Box({2, 0.45f, 30});
    auto* changer = car->AddComponent<LaneChanger>();
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(changer->asked, 0);
    Vehicle()->highBeamHeadLightsOn = true;
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(changer->asked, 10);
    car->transform.SetPosition({2, 0.45f, 45}); // its near side at 43: out of reach
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(changer->asked, 10);
}

} // namespace
