// Deaths on the road and against traffic, the frozen scene while the rider is down, the
// respawn, and the last death ending the ride.

#include "CheckpointFixture.h"
#include "platform/physics/Collision.h"

using Progression = GameManager::Progression;

// Adds a road and two traffic cars to the scene and reports collisions by hand, so that the impact
// speed is exact and no physics contact is needed.
struct CrashFixture : CheckpointFixture {
    GameObject* road = nullptr;
    std::vector<GameObject*> cars;

    CrashFixture() {
        extras = [this] {
            road = GameObject::Create("Road");
            road->tag = "Road";
            // Build runs again on each StartRide; without this, cars[0] would still be a car of
            // the previous load.
            cars.clear();
            for (float x : {-3.f, 3.f}) {
                GameObject* car = GameObject::Create("Car");
                car->tag = "Traffic Car";
                car->transform.SetPosition({x, 0.5f, 80});
                car->AddComponent<Rigidbody>()->useGravity = false;
                car->AddComponent<TrafficVehicle>()->active = true;
                cars.push_back(car);
            }
        };
    }
    // Calls the handler directly with the two fields set here. The velocity points straight down,
    // so its length is the impact speed.
    void Hit(GameObject* other, float impactSpeed) {
        Collision c;
        c.gameObject = other;
        c.relativeVelocity = {0, -impactSpeed, 0};
        crash->OnCollisionEnter(c);
    }
    bool Frozen(GameObject* car) const { return car->GetComponent<Rigidbody>()->isKinematic; }
};

TEST_F(CrashFixture, ImpactsAboveTheThresholdKill) {
    struct Case {
        bool traffic;
        float impact;
        bool dies;
    };
    // The limit itself is survived: 30 leaves the rider up and 30.1 kills, on the road and against
    // traffic alike. The hit at 5 shows that even a light touch stops the car.
    for (Case c : {Case{false, 30.f, false}, Case{false, 30.1f, true}, Case{true, 30.f, false},
                   Case{true, 30.1f, true}, Case{true, 5.f, false}}) {
        SCOPED_TRACE(testing::Message() << (c.traffic ? "traffic " : "road ") << c.impact);
        StartRide();
        Frames(1);
        GameObject* other = c.traffic ? cars[0] : road;
        Hit(other, c.impact);
        // A deadly hit plays a second one-shot on the same source.
        EXPECT_EQ(crash->CollisionSource()->OneShotCount(), c.dies ? 2 : 1) << "the impact sound plays";
        EXPECT_EQ(crash->IsDown(), c.dies);
        // maxDead holds the deaths still left: it starts at 3 and drops at the moment of the
        // crash.
        EXPECT_EQ(crash->maxDead, c.dies ? 2 : 3);
        EXPECT_EQ(manager->healthImage->ActiveSelf(), c.dies);
        EXPECT_EQ(bike->IsEnabled(), !c.dies);
        if (c.traffic) {
            EXPECT_FALSE(cars[0]->GetComponent<TrafficVehicle>()->IsEnabled()) << "the car hit stops driving";
        }
        EXPECT_TRUE(cars[1]->GetComponent<TrafficVehicle>()->IsEnabled());
    }
}

TEST_F(CrashFixture, TheSceneFreezesWhileDownAndTheRiderIsBackAfterThreeSeconds) {
    prefs->SetFloat(PrefKeys::FXVolume, 0.8f);
    StartRide();
    Frames(1);
    // Off the centre line on purpose: the respawn puts x back to 0 but keeps the height and the
    // distance ridden.
    bike->transform->SetPosition({2.5f, 0.7f, 50});
    Frames(1);
    Hit(road, 40);
    EXPECT_TRUE(manager->healthImage->ActiveSelf());
    EXPECT_TRUE(bike->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_EQ(engineSound->Volume(), 0.f);
    EXPECT_EQ(crash->DeadSource()->OneShotCount(), 1);
    for (GameObject* car : cars)
        EXPECT_TRUE(Frozen(car));
    EXPECT_FALSE(spawner->IsOn());
    EXPECT_FALSE(controls->controlsParent->ActiveSelf());
    EXPECT_EQ(manager->deaths, 1);
    // Taken from the second car, because the first is destroyed further down.
    Vector3 frozenAt = cars[1]->transform.Position();

    // 2.9 s is just short of the respawn and the 0.2 s below carries it to 3.1 s, so the two
    // checks bracket the three seconds.
    Seconds(2.9f);
    EXPECT_TRUE(crash->IsDown());
    EXPECT_FALSE(controls->controlsParent->ActiveSelf());
    EXPECT_EQ(cars[1]->transform.Position(), frozenAt) << "frozen traffic does not move";

    engine.Destroy(cars[0]); // a car gone while the rider is down is skipped
    // cars[0] dangles from here on; only cars[1] may still be read.
    Seconds(0.2f);
    EXPECT_FALSE(crash->IsDown());
    EXPECT_TRUE(controls->controlsParent->ActiveSelf());
    Vector3 p = bike->transform->Position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 0.7f, 1e-3);
    EXPECT_NEAR(p.z, 50, 1e-3);
    EXPECT_FALSE(manager->healthImage->ActiveSelf());
    EXPECT_TRUE(bike->IsEnabled());
    EXPECT_LT(bike->SpeedFactor(), 0.1f) << "the bike starts again from standstill";
    // The volume comes back as 0.5 with the effects volume saved as 0.8.
    EXPECT_NEAR(engineSound->Volume(), 0.5f, 1e-5);
    EXPECT_FALSE(bike->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(Frozen(cars[1]));
    EXPECT_TRUE(spawner->IsOn());
    EXPECT_EQ(crash->maxDead, 2);
    EXPECT_FALSE(manager->Ended());
}

TEST_F(CrashFixture, TheThirdDeathEndsTheRideWithComplete) {
    StartRide();
    Frames(1);
    for (int death = 1; death <= 3; ++death) {
        SCOPED_TRACE(death);
        Hit(road, 50);
        // Longer than the three seconds down, so the first two deaths are over and the rider is up
        // again before the next hit.
        Seconds(3.1f);
    }
    EXPECT_TRUE(manager->Ended());
    EXPECT_EQ(engine.time.timeScale, 0.f);
    EXPECT_TRUE(manager->finishMenu->ActiveSelf());
    EXPECT_FALSE(manager->healthImage->ActiveSelf());
    EXPECT_TRUE(controls->controlsParent->ActiveSelf()) << "the controls reappear under the end panel";
    // After the last death there is no respawn: the rider stays down and the traffic frozen,
    // though the health image is hidden and the controls are back.
    EXPECT_TRUE(crash->IsDown()) << "the rider stays down";
    EXPECT_TRUE(Frozen(cars[0]));
    EXPECT_EQ(manager->endMenuScore->GetText(), manager->totalScoreText->GetText());
    ASSERT_EQ(events.size(), 2u);
    // Using up the deaths counts as Complete, whereas running out of time is sent as Fail. The
    // first event is the Start.
    EXPECT_EQ(events[1].first, Progression::Complete);
    // This counter goes up with each death while the controller's maxDead goes down.
    EXPECT_EQ(manager->deaths, 3);
}

TEST_F(CrashFixture, ScorePopupShowsTheNumberAndAPlus) {
    StartRide();
    crash->SpawnScorePrefab(300);
    // SpawnScorePrefab's result is not used here and the text sits on a child of the popup, so the
    // test looks through all texts in the scene.
    bool found = false;
    for (Text* t : engine.FindObjectsOfType<Text>())
        found = found || t->GetText() == "300 +";
    EXPECT_TRUE(found);
}
