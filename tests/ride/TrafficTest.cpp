// The highway's traffic: the pool's waves and recycling around the camera, and the cars' speed,
// look-ahead, lane changes, lamps and contacts.

#include "ride/TrafficFixture.h"

#include "platform/log/Log.h"
#include "platform/physics/PhysicsLayers.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using Traffic = TrafficFixture;
using Lines = KQ_TrafficCar::ChangingLines;
using Signals = KQ_TrafficCar::SignalsOn;

// Degrees from the road's line to the car's heading, -180 to 180 (right positive).
float Heading(const Transform& t) {
    Vector3 forward = t.Forward();
    // With x first and z second the angle is 0 along +z and grows to the right: a forward of (1,
    // 0, 0) gives 90.
    return std::atan2(forward.x, forward.z) * Math::Rad2Deg;
}

TEST_F(Traffic, ThePoolGrowsInThreeWavesAndThenOnlyRecycles) {
    StartTraffic();
    struct Check {
        float atSeconds;
        size_t cars;
    };
    const float dt = 0.25f; // long frames: the waves take more than a minute
    float now = 0;
    size_t objects = 0;
    // Each pair of checks brackets a wave by half a second: five cars until about 30 s, nine until
    // about 70 s, then fourteen. The check at 150 s shows that no fourth wave follows.
    for (Check c :
         {Check{1, 5}, Check{29.5f, 5}, Check{30.5f, 9}, Check{69.5f, 9}, Check{70.5f, 14}, Check{150, 14}}) {
        // The clock carries on from one check to the next. It leaves out the frame that
        // StartTraffic ran, which the half-second margins absorb.
        for (; now < c.atSeconds; now += dt) {
            MoveCamera(CameraZ() + 30); // fast enough that every car is recycled again and again
            Frames(1, dt);
        }
        ASSERT_EQ(pool->_trafficCars.size(), c.cars) << "at " << c.atSeconds << " s";
        // Counted right after the last wave, so that the final count compares two moments with
        // nothing but recycling between them, almost 80 seconds of it.
        if (c.atSeconds == 70.5f) objects = engine.Objects().size();
    }
    // Templates 0-4, then 5-8, then 0-4 again.
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4};
    // The pool's list keeps the order in which cars were added, so a car's index tells its wave
    // and its template.
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ(Car(i)->gameObject->GetName(), "Car" + std::to_string(expected[i]));
    EXPECT_EQ(engine.Objects().size(), objects) << "recycling creates or destroys nothing";
    int ahead = 0;
    for (size_t i = 0; i < 14; ++i)
        ahead += Car(i)->transform->Position().z > CameraZ();
    // Not all fourteen can be asked for, because a car up to 15 behind the camera is left where it
    // is.
    EXPECT_GE(ahead, 10) << "the cars are kept ahead of the camera";
}

TEST_F(Traffic, NothingMovesBeforeTheCountdownEndsAndRecyclingGoesOnAfterGameOver) {
    StartTraffic();
    MoveCamera(1000); // every car would be recycled at once
    // 230 frames, about 3.8 seconds, which must still fall within the countdown.
    for (int i = 0; i < 60 * 3 + 50; ++i) {
        Frames(1);
        ASSERT_FALSE(ride->gameStarted);
        for (size_t c = 0; c < pool->_trafficCars.size(); ++c) {
            // Until the start the cars exist but stay hidden at the origin. With the camera at
            // 1000 they are far outside the kept range, so a pool that ran too early would show or
            // move them.
            ASSERT_FALSE(Car(c)->gameObject->ActiveSelf()) << "frame " << i;
            ASSERT_EQ(Car(c)->transform->Position(), Vector3(0.f));
        }
    }
    RunCountdown();
    Frames(2); // one pass shows the cars, the next places them
    // The camera stands at 1000 and the nearest placement is 100 ahead of it.
    for (size_t c = 0; c < pool->_trafficCars.size(); ++c)
        EXPECT_GE(Car(c)->transform->Position().z, 1100.f);

    Player()->OnGameOver(0);
    Frames(10);
    MoveCamera(5000);
    // Two passes again: a car that an earlier placement left hidden is shown by the first and
    // placed by the second.
    Frames(2);
    // gameStarted stays true after the last life is lost, so on its own it does not tell a running
    // ride from an ended one.
    EXPECT_TRUE(ride->gameStarted);
    for (size_t c = 0; c < pool->_trafficCars.size(); ++c)
        EXPECT_GE(Car(c)->transform->Position().z, 5100.f) << "the pool recycles behind the results";
}

TEST_F(Traffic, ACarFurtherThanFifteenBehindOrThreeTwentyFiveAheadIsPlacedAgain) {
    StartTraffic();
    RunCountdown();
    const float r = 1000;
    MoveCamera(r);
    // Direct calls instead of frames: no time passes, so the cars do not drive between passes. The
    // first call shows hidden cars and the second places them.
    pool->AnimateTraffic();
    pool->AnimateTraffic();
    KQ_TrafficCar* car = Car(0);
    ASSERT_TRUE(car->gameObject->ActiveSelf());
    struct Case {
        float offset; // car z - camera z
        bool stays;
    };
    // Both limits belong to the kept range: -15 and 325 stay, half a unit further does not. Halves
    // and whole numbers of this size are exact in a float, so the positions can be compared with
    // EXPECT_EQ.
    for (Case c : {Case{-15, true}, Case{-15.5f, false}, Case{325, true}, Case{325.5f, false}, Case{0, true},
                   Case{-400, false}, Case{1000, false}}) {
        SCOPED_TRACE(c.offset);
        // The placement in an earlier case may have hidden the car in another's volume, and a
        // hidden car would only be shown by this pass, not placed.
        car->gameObject->SetActive(true);
        car->transform->SetPosition({2.5f, 0, r + c.offset});
        // These two values serve as marks: a car that stays keeps them, while a placement wipes
        // them.
        car->immobilized = true;
        car->signalsOn = Signals::All;
        pool->AnimateTraffic();
        float z = car->transform->Position().z;
        if (c.stays) {
            EXPECT_EQ(z, r + c.offset);
            EXPECT_TRUE(car->immobilized);
            continue;
        }
        EXPECT_GE(z - r, 100.f);
        EXPECT_LE(z - r, 299.f);
        EXPECT_FALSE(car->immobilized) << "placing a car clears its state";
        EXPECT_EQ(car->signalsOn, Signals::Off);
        EXPECT_EQ(car->spawnProtection, 0.f);
        // 50 is the distance a car holds when it sees nobody ahead.
        EXPECT_EQ(car->distance, 50.f);
    }

    // Where a car goes: a random lane (its marker's x, the lane remembered), its own height, a
    // whole number of units 100 to 299 ahead.
    std::set<int> lanes;
    float nearest = 1e9f, farthest = -1e9f;
    for (int i = 0; i < 400; ++i) {
        car->gameObject->SetActive(true);
        // 100 behind is past the limit of 15, so every pass places the car anew. The odd height
        // shows that a placement keeps y.
        car->transform->SetPosition({0, 0.25f, r - 100});
        pool->AnimateTraffic();
        Vector3 at = car->transform->Position();
        float ahead = at.z - r;
        // The camera stands on a whole number, so a whole offset survives the subtraction exactly.
        ASSERT_EQ(ahead, std::floor(ahead));
        nearest = std::min(nearest, ahead);
        farthest = std::max(farthest, ahead);
        ASSERT_EQ(at.y, 0.25f);
        ASSERT_EQ(at.x, traffic.lanes[static_cast<size_t>(car->currentLine)]);
        lanes.insert(car->currentLine);
    }
    EXPECT_EQ(nearest, 100.f);
    EXPECT_EQ(farthest, 299.f);
    EXPECT_EQ(lanes.size(), traffic.lanes.size());
}

// A car placed into another car's look-ahead volume is hidden, and so stays until the camera
// has passed it.
TEST_F(Traffic, AVolumeClipsWhenTheNearestPointOfAnotherActiveCarsVolumeIsInsideIt) {
    StartTraffic();
    // Alone hides every other car, so b is the only one whose volume can matter to a.
    KQ_TrafficCar* a = Alone(0, 2, 100);
    KQ_TrafficCar* b = Car(1);
    b->gameObject->SetActive(true);
    struct Case {
        const char* what;
        float x, z;
        bool active, clips;
    };
    // A volume reaches from 2.25 behind a car's centre to 15.75 ahead, so a at 100 covers 97.75 to
    // 115.75. With b at 110 its volume starts at 107.75 and with b at 90 it ends at 105.75, both
    // within a's; with b at 130 it starts at 127.75, beyond it.
    for (Case c : {Case{"ten ahead in the lane", 2.5f, 110, true, true},
                   Case{"ten behind in the lane", 2.5f, 90, true, true},
                   Case{"thirty ahead in the lane", 2.5f, 130, true, false},
                   Case{"beside it in the next lane", 7.5f, 100, true, false},
                   Case{"ten ahead but hidden", 2.5f, 110, false, false}}) {
        SCOPED_TRACE(c.what);
        b->gameObject->SetActive(c.active);
        b->transform->SetPosition({c.x, 0, c.z});
        EXPECT_EQ(pool->CheckIfClipping(a->triggerCollider.Get()), c.clips);
    }
    b->gameObject->SetActive(false);
    EXPECT_FALSE(pool->CheckIfClipping(a->triggerCollider.Get())) << "its own volume does not count";

    // Placed into b's volume: hidden where it was put until the camera passes it by 15.
    RunCountdown();
    b->gameObject->SetActive(true);
    // Lane and distance are random, so the placement is repeated until one lands in b's volume.
    // Both volumes are 18 long, so in lane 2 they overlap when the cars are less than 18 apart.
    // The limit of 200 tries keeps the loop finite.
    for (int i = 0; i < 200 && a->gameObject->ActiveSelf(); ++i) {
        b->transform->SetPosition({2.5f, 0, 200});
        // With the camera at 0, placements fall between 100 and 299, a range that has b at 200
        // inside it.
        MoveCamera(0);
        a->transform->SetPosition({2.5f, 0, -100});
        pool->ReAlignTraffic(a);
    }
    ASSERT_FALSE(a->gameObject->ActiveSelf()) << "a placement into b's volume hides the car";
    float hiddenAt = a->transform->Position().z;
    // Exactly 15 behind is still within the kept range, so this pass leaves the car hidden; one
    // unit more and the next pass shows it.
    MoveCamera(hiddenAt + 15);
    pool->AnimateTraffic();
    EXPECT_FALSE(a->gameObject->ActiveSelf());
    MoveCamera(hiddenAt + 16);
    pool->AnimateTraffic();
    EXPECT_TRUE(a->gameObject->ActiveSelf());
    EXPECT_EQ(a->transform->Position().z, hiddenAt) << "shown first, placed at the next pass";
}

TEST_F(Traffic, InTwoWayTrafficTheLeftHalfFacesTheRider) {
    // The middle lane lies exactly on x 0, to settle on which side the centre line counts.
    traffic.lanes = {-5, 0, 5};
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        options.mode = mode;
        // Lanes and mode are read while the scene is built, so each mode needs the scene loaded
        // again.
        StartTraffic();
        RunCountdown();
        MoveCamera(1000);
        std::set<float> seen;
        for (int i = 0; i < 60; ++i) {
            KQ_TrafficCar* car = Car(static_cast<size_t>(i) % pool->_trafficCars.size());
            car->gameObject->SetActive(true);
            car->transform->SetPosition({0, 0, 800});
            pool->ReAlignTraffic(car);
            float x = car->transform->Position().x;
            seen.insert(x);
            // Only mode 1 is two-way, and x 0 belongs to the left half: of the lanes -5, 0 and 5,
            // the first two face the rider.
            bool turned = mode == 1 && x <= 0;
            // The absolute value is compared because 180 and -180 are the same heading and
            // rounding decides which of them atan2 returns.
            EXPECT_NEAR(std::fabs(Heading(*car->transform)), turned ? 180.f : 0.f, 0.01f) << "x " << x;
        }
        EXPECT_EQ(seen.size(), 3u);
    }
}

TEST_F(Traffic, LaneChangesSignalSteerAndEndInTheNextLaneButNeverPastTheEdgeOrInTwoWay) {
    struct Case {
        int mode, lane;
        Lines direction;
        int endsIn;
    };
    // Lanes count from 0 at the left to 3 at the right. Two changes have a lane to go to, two
    // would leave the road, and the last two are asked for in two-way traffic; those four must end
    // where they began.
    for (Case c : {Case{0, 1, Lines::Right, 2}, Case{0, 2, Lines::Left, 1}, Case{0, 3, Lines::Right, 3},
                   Case{0, 0, Lines::Left, 0}, Case{1, 1, Lines::Right, 1}, Case{1, 2, Lines::Left, 2}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " lane " << c.lane << " direction "
                                        << static_cast<int>(c.direction));
        options.mode = c.mode;
        StartTraffic();
        KQ_TrafficCar* car = Alone(0, c.lane, 100);
        float startX = car->transform->Position().x;
        if (c.mode == 1) {
            // The message picks a direction itself, so the table's is not used here. The direction
            // does get set, but the lane, the position and the lamps must not follow it.
            car->gameObject->SendMessage("ChangeLines"); // two-way traffic ignores the request
            EXPECT_NE(car->changingLines, Lines::Straight);
        } else {
            car->changingLines = c.direction;
        }
        PhysicsStep();
        if (c.endsIn == c.lane && c.mode == 0) {
            EXPECT_EQ(car->changingLines, Lines::Straight) << "dropped in the next physics step";
            EXPECT_EQ(car->signalsOn, Signals::Off);
        }
        // Which indicators blink: those on the side of the change.
        bool litLeft = false, litRight = false;
        // At most eight seconds, so a change that never finishes fails the checks below instead of
        // hanging the test. The lamps blink, so they are read on every frame and any lit moment is
        // remembered.
        for (int i = 0; i < 60 * 8 && car->changingLines != Lines::Straight; ++i) {
            Frames(1);
            for (auto& lamp : car->signalLights) {
                if (lamp->intensity <= 0) continue;
                (lamp->transform->LocalPosition().x < 0 ? litLeft : litRight) = true;
            }
        }
        float x = car->transform->Position().x;
        EXPECT_EQ(car->currentLine, c.endsIn);
        if (c.mode == 1) {
            EXPECT_NEAR(x, startX, 0.01f);
            EXPECT_FALSE(litLeft || litRight);
            continue;
        }
        EXPECT_EQ(car->changingLines, Lines::Straight);
        EXPECT_EQ(car->signalsOn, Signals::Off);
        if (c.endsIn == c.lane) {
            EXPECT_NEAR(x, startX, 0.01f);
            continue;
        }
        float target = traffic.lanes[static_cast<size_t>(c.endsIn)];
        // The change counts as done close to the lane's centre, not exactly on it; lanes are 5
        // apart here.
        EXPECT_NEAR(x, target, 0.6f);
        EXPECT_EQ(litRight, c.direction == Lines::Right);
        EXPECT_EQ(litLeft, c.direction == Lines::Left);
        // The car may still be at an angle when the change ends, so it gets time to straighten.
        Seconds(3);
        EXPECT_NEAR(Heading(*car->transform), 0.f, 1.f) << "straight again after the change";
    }
}

// With nobody ahead a car cruises at 80 % of this trip's top speed, which each placement draws
// anew from the model's speed to one and a half times it.
TEST_F(Traffic, EachPlacementDrawsATopSpeedAndTheGapAheadSetsTheSpeed) {
    StartTraffic();
    KQ_TrafficCar* car = Alone(0, 2, 100);
    // _maximumSpeed keeps the model's own 20, while maximumSpeed holds the value drawn for the
    // current trip.
    EXPECT_EQ(car->_maximumSpeed, 20.f);
    float slowest = 1e9f, fastest = 0;
    for (int i = 0; i < 200; ++i) {
        // The message alone draws a new top speed; the car is not moved by the pool.
        car->gameObject->SendMessage("OnReAligned");
        PhysicsStep();
        ASSERT_GE(car->maximumSpeed, 20.f);
        ASSERT_LE(car->maximumSpeed, 30.f);
        ASSERT_NEAR(car->desiredSpeed, 0.8f * car->maximumSpeed, 1e-4f);
        ASSERT_FALSE(car->brakingOn);
        slowest = std::min(slowest, car->desiredSpeed);
        fastest = std::max(fastest, car->desiredSpeed);
    }
    // The top speed lies between 20 and 30, so 80 % of it lies between 16 and 24. The inner bounds
    // 16.8 and 23.2 belong to 21 and 29, so the 200 draws must come within 1 m/s of both ends.
    EXPECT_GE(slowest, 16.f);
    EXPECT_LT(slowest, 16.8f);
    EXPECT_LE(fastest, 24.f);
    EXPECT_GT(fastest, 23.2f);

    struct Case {
        float gap, share;
        bool braking;
    };
    // Fixed by hand, since the last draw is random; nothing below places the car again, so it
    // stays 20.
    car->maximumSpeed = 20;
    // The shares follow (gap - 10) / 50, held between 0 and 1: 35 gives 25 / 50 = 0.5, 12 gives
    // 0.04, 80 is cut to 1 and 3 to 0. The 50 of an empty road gives 40 / 50, which is where the
    // cruising 80 % comes from.
    for (Case c : {Case{50, 0.8f, false}, Case{60, 1, false}, Case{80, 1, false}, Case{35, 0.5f, true},
                   Case{12, 0.04f, true}, Case{10, 0, true}, Case{3, 0, true}}) {
        SCOPED_TRACE(c.gap);
        car->distance = c.gap;
        PhysicsStep();
        EXPECT_NEAR(car->desiredSpeed, 20 * c.share, 1e-4f);
        EXPECT_EQ(car->brakingOn, c.braking);
    }

    // The car drives toward its speed along its heading; its wheels turn only while it moves.
    car->distance = 50;
    car->rigid->SetVelocity(Vector3(0.f));
    Seconds(3);
    Vector3 v = car->rigid->Velocity();
    // The car starts from rest and wants 0.8 * 20 = 16 m/s; after three seconds it must have
    // passed half of that.
    EXPECT_GT(v.z, 8.f);
    EXPECT_NEAR(v.x, 0.f, 0.01f);
    Quaternion wheel = car->wheelModels[0]->transform.LocalRotation();
    Frames(1);
    EXPECT_NE(car->wheelModels[0]->transform.LocalRotation(), wheel);
    // A gap below 10 brings the desired speed to 0 in one physics step, and from then on the
    // wheels must hold their rotation.
    car->distance = 5;
    PhysicsStep();
    wheel = car->wheelModels[0]->transform.LocalRotation();
    Frames(3);
    EXPECT_EQ(car->wheelModels[0]->transform.LocalRotation(), wheel);
}

TEST_F(Traffic, TheLookAheadVolumeSeesOnlyTrafficCarsUpToThreeLengthsAheadAndForgetsThemInFourSeconds) {
    struct Case {
        const char* what;
        float x, gap;
        bool car; // a traffic car, else the rider's vehicle
        bool seen;
    };
    // The volume ends 15.75 ahead of the car's centre, and another car's back is 2.25 behind its
    // own centre, so the limit is a gap of 18: at 17.5 the back is at 15.25, inside, and at 18.5
    // it is at 16.25, outside.
    for (Case c : {Case{"a car 12 ahead", 2.5f, 12, true, true},
                   Case{"a car whose back is just inside", 2.5f, 17.5f, true, true},
                   Case{"a car whose back is just beyond", 2.5f, 18.5f, true, false},
                   Case{"a car in the next lane", 7.5f, 8, true, false},
                   Case{"the rider's vehicle 8 ahead", 2.5f, 8, false, false}}) {
        SCOPED_TRACE(c.what);
        StartTraffic();
        KQ_TrafficCar* car = Alone(0, 2, 100);
        BoxCollider* volume = car->triggerCollider.Get();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
        EXPECT_EQ(volume->gameObject->layer, PhysicsLayers::TrafficCarVolume);
        EXPECT_EQ(car->gameObject->layer, PhysicsLayers::TrafficCar);
        for (auto& wheel : car->wheelModels)
            EXPECT_EQ(wheel->layer, PhysicsLayers::TrafficCar);
        // From the car's back to three lengths past its front.
        Bounds reach = volume->GetBounds();
        EXPECT_NEAR(reach.Min().z, 100 - 2.25f, 1e-3f);
        EXPECT_NEAR(reach.Max().z, 100 + 2.25f + 3 * 4.5f, 1e-3f);

        GameObject* ahead = c.car ? Car(1)->gameObject : ride->player.Get();
        ahead->SetActive(true);
        // A car shown for the first time needs a frame to start before it can be placed.
        if (c.car) Frames(1);
        ahead->transform.SetPosition({c.x, 0, 100 + c.gap});
        if (c.car) Place(Car(1), c.x > 5 ? 3 : 2, 100 + c.gap);
        // Setting off from rest, the car hardly closes the gap during the few steps below.
        car->rigid->SetVelocity(Vector3(0.f));
        // Several steps leave time for the overlap to be noticed and for the desired speed to
        // follow from it.
        for (int i = 0; i < 3; ++i)
            PhysicsStep();
        if (!c.seen) {
            EXPECT_EQ(car->distance, 50.f);
            EXPECT_FALSE(car->brakingOn);
            continue;
        }
        // The distance runs from centre to centre: 12 for the first case, although only 7.5 lies
        // between the two bodies.
        EXPECT_NEAR(car->distance, c.gap, 1.f);
        EXPECT_TRUE(car->brakingOn);
        // A gap of 17.5 gives a share of 7.5 / 50 = 0.15 and a gap of 12 gives 0.04, both under
        // 0.2.
        EXPECT_LT(car->desiredSpeed, 0.2f * car->maximumSpeed);
        ahead->SetActive(false);
        Seconds(4.1f);
        EXPECT_EQ(car->distance, 50.f) << "forgotten within four seconds";
    }
}

TEST_F(Traffic, AContactStopsTheCarWithHazardLampsOnlyHalfASecondAfterItWasPlaced) {
    struct Case {
        float placedFor; // seconds before something is put in its way
        bool stops;
    };
    // The wall stands for 0.15 s after the wait, so the middle case ends at 0.45 s, still within
    // the protected half second, while the last begins after it.
    for (Case c : {Case{0, false}, Case{0.3f, false}, Case{0.6f, true}}) {
        SCOPED_TRACE(c.placedFor);
        StartTraffic();
        KQ_TrafficCar* car = Alone(0, 2, 100);
        Seconds(c.placedFor);
        float front = car->transform->Position().z + 2.25f;
        GameObject* wall = GameObject::Create("Wall");
        // The wall is 1 deep, so its near face lies 0.05 behind the car's front and the two touch
        // at once, without the car having to drive into it.
        wall->transform.SetPosition({2.5f, 1, front + 0.45f});
        wall->AddComponent<BoxCollider>()->size = {4, 2, 1};
        Seconds(0.15f);
        EXPECT_EQ(car->immobilized, c.stops);
        // Taken away so that no contact can fall after the protection has run out. A car that was
        // stopped must stay so without the wall.
        wall->SetActive(false);
        float speed = car->desiredSpeed;
        Seconds(1);
        EXPECT_EQ(car->immobilized, c.stops);
        if (!c.stops) continue;
        EXPECT_EQ(car->signalsOn, Signals::All);
        EXPECT_LT(car->desiredSpeed, speed * 0.5f) << "it slows to a stop";
        int lit = 0;
        for (auto& lamp : car->signalLights)
            lit += lamp->intensity > 0;
        int frames = 0;
        // The lamps may be in the dark half of a blink, so wait up to a second for a lit frame.
        // Counting ends with the first such frame, so the total matches only if all the lamps
        // light together.
        while (lit == 0 && frames++ < 60) {
            Frames(1);
            for (auto& lamp : car->signalLights)
                lit += lamp->intensity > 0;
        }
        EXPECT_EQ(lit, static_cast<int>(car->signalLights.size())) << "every indicator blinks";
    }
}

// Head lamps burn at night and in the rain; brake lamps light with a car ahead and glow as tail
// lamps with the head lamps on.
TEST_F(Traffic, LampsFollowTheLightAndTheBrakes) {
    using Sky = KQ_GamePlayHandler::DayOrNight;
    struct Case {
        Sky light;
        bool carAhead;
        float head, brake;
    };
    // The brake lamps take the stronger of two values: 0.3 as tail lamps with the head lamps on, 1
    // while braking. The last case has both and expects 1.
    for (Case c :
         {Case{Sky::Day, false, 0, 0}, Case{Sky::Night, false, 1, 0.3f}, Case{Sky::Rainy, false, 1, 0.3f},
          Case{Sky::Snowy, false, 0, 0}, Case{Sky::Day, true, 0, 1}, Case{Sky::Night, true, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "light " << static_cast<int>(c.light) << " ahead " << c.carAhead);
        options.light = c.light;
        StartTraffic();
        KQ_TrafficCar* car = Alone(0, 2, 100);
        for (int i = 0; i < 60; ++i) {
            // Set again before every frame to keep the car braking throughout: 20 is well below
            // 35, a gap that already makes it brake.
            if (c.carAhead) car->distance = 20;
            Frames(1);
        }
        for (auto& lamp : car->headLights)
            EXPECT_NEAR(lamp->intensity, c.head, 0.01f);
        for (auto& lamp : car->brakeLights)
            EXPECT_NEAR(lamp->intensity, c.brake, 0.01f);
        for (auto& lamp : car->signalLights)
            EXPECT_EQ(lamp->intensity, 0.f);
    }
}

TEST_F(Traffic, BadTrafficDataIsReportedOnceAndTheRideGoesOn) {
    struct Case {
        const char* what;
        std::function<void(TrafficOptions&)> spoil;
        const char* error;
        size_t pooled;
        bool driving;
    };
    // The pool asks for templates 0 to 4, 5 to 8, then 0 to 4 again, 14 in all. Template 3 is
    // asked for twice, so losing it leaves 12; without 7 and 8 the second wave lacks two, again
    // 12; template 6 is asked for once, leaving 13. Without lanes all 14 are made but none is put
    // on the road.
    const Case cases[] = {
        {"an empty template", [](TrafficOptions& t) { t.templates[3] = Prefab(); }, "traffic template 3", 12,
         true},
        {"seven templates", [](TrafficOptions& t) { t.templates.resize(7); }, "has 7 car templates of the 9",
         12, true},
        {"a template that is no traffic car",
         [](TrafficOptions& t) {
             t.templates[6] = Prefab("Crate", [] {
                 GameObject* crate = GameObject::Create("Crate");
                 crate->AddComponent<BoxCollider>();
                 return crate;
             });
         },
         "traffic template 6 ('Crate') has no KQ_TrafficCar", 13, true},
        {"no lanes", [](TrafficOptions& t) { t.lanes.clear(); }, "has no lane markers", 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils the options, so they are built afresh before the next one.
        traffic = TrafficOptions{};
        for (int i = 0; i < 9; ++i)
            traffic.templates.push_back(TestTrafficCar("Car" + std::to_string(i)));
        c.spoil(traffic);
        // Capturing starts before the scene loads, so errors raised while it is built are counted
        // too.
        Log::Capture capture;
        StartTraffic();
        // 75 seconds take the pool past its third wave at about 70, so a bad template in the first
        // five has been asked for twice and must still be named only once.
        for (int i = 0; i < 300; ++i) { // 75 s
            MoveCamera(CameraZ() + 20);
            Frames(1, 0.25f);
        }
        EXPECT_EQ(capture.Count(Log::Channel::Error, c.error), 1) << capture.ErrorText();
        // The expected error must also be the only one.
        EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 1u) << capture.ErrorText();
        EXPECT_EQ(pool->_trafficCars.size(), c.pooled);
        int ahead = 0;
        for (auto& car : pool->_trafficCars)
            ahead += car->gameObject->ActiveSelf() && car->transform->Position().z > CameraZ();
        EXPECT_EQ(ahead > 0, c.driving);
    }
}

} // namespace
