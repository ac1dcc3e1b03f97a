// The real ride scenes with their real bikes on Bullet: the bike rolls, pedals up to speed,
// keeps to the road and respects its top speed.

#include "content/Autopilot.h"
#include "content/Content.h"
#include "core/PrefKeys.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleController.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_PlayerHandler.h"
#include "ride/KQ_TrafficCar.h"
#include "ride/KQ_TrafficPooling.h"
#include "ride/Road_Poling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct RideScene : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    RideScene() {
        PreferenceStore::SetCurrent(prefs.get());
        Content::Register(engine);
    }
    ~RideScene() override { PreferenceStore::SetCurrent(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
    // The autopilot rides: full throttle, weaving through the traffic.
    Autopilot* Rider() { return Autopilot::Start(engine); }
};

TEST_F(RideScene, EachEnvironmentBuildsAndSpawnsTheChosenBike) {
    for (const char* scene : {"island", "city", "desert"}) {
        prefs->SetInt(PrefKeys::SelectedPlayerCarIndex, 2);
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        Frames(2);
        KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
        ASSERT_NE(ride, nullptr) << scene;
        ASSERT_NE(ride->player.Get(), nullptr) << scene;
        EXPECT_EQ(ride->player->GetName(), "Bike_Sport");
        EXPECT_TRUE(ride->player->GetComponent<KQ_PlayerHandler>()->IsEnabled());
    }
}

// Every ride has traffic in lanes on both sides of the centre line, driving ahead of the rider.
TEST_F(RideScene, EachEnvironmentHasTrafficOnBothHalvesOfTheRoad) {
    for (const char* scene : {"island", "city", "desert"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        Frames(60 * 8);
        KQ_TrafficPooling* pool = KQ_TrafficPooling::Instance();
        ASSERT_NE(pool, nullptr);
        ASSERT_GE(pool->trafficCars.size(), KQ_TrafficPooling::WaveTemplates);
        float left = 1e9f, right = -1e9f;
        for (int lane = 0; lane < pool->LaneCount(); ++lane) {
            float x = 0;
            ASSERT_TRUE(pool->LaneX(lane, x));
            left = std::min(left, x);
            right = std::max(right, x);
        }
        EXPECT_LT(left, 0.f);
        EXPECT_GT(right, 0.f);
        VehicleController* bike = VehicleController::PlayerVehicle();
        ASSERT_NE(bike, nullptr);
        ASSERT_EQ(pool->_trafficCars.size(), 5u);
        int driving = 0;
        for (auto& car : pool->_trafficCars) {
            if (!car->gameObject->ActiveSelf()) continue;
            float ahead = car->transform->Position().z - bike->transform->Position().z;
            driving += ahead > 0 && ahead < 330 && car->rigid->Velocity().z > 3;
        }
        EXPECT_GE(driving, 3);
    }
}

TEST_F(RideScene, TheBikeRollsDuringTheCountdownThenPedalsToSpeedOnTheRoad) {
    engine.LoadSceneNow("city");
    Frames(2);
    VehicleController* bike = VehicleController::PlayerVehicle();
    ASSERT_NE(bike, nullptr);
    Frames(30);
    EXPECT_GT(bike->Speed(), 20.f); // started at 20 / 1.75 m/s along the road
    EXPECT_TRUE(bike->IsGrounded());
    Rider();
    Frames(60 * 30);
    KQ_PlayerHandler* p = bike->GetComponent<KQ_PlayerHandler>();
    EXPECT_GT(bike->Speed(), 100.f);
    EXPECT_LE(bike->Speed(), bike->maxspeed + 0.5f);
    EXPECT_GT(p->distance, 0.5f);
    EXPECT_GT(p->score, 100.f);
    Vector3 at = bike->transform->Position();
    EXPECT_LT(std::fabs(at.x), 9.f); // on the road, in whichever lane the traffic left it
    EXPECT_NEAR(at.y, 0.f, 0.3f);
}

TEST_F(RideScene, FastestBikeStaysStableAtTopSpeedWhileSteering) {
    prefs->SetInt(PrefKeys::SelectedPlayerCarIndex, 3);
    engine.LoadSceneNow("desert");
    Frames(2);
    VehicleController* bike = VehicleController::PlayerVehicle();
    ASSERT_NE(bike, nullptr);
    Autopilot* rider = Rider();
    float top = 0, overTop = -1000, previous = bike->maxspeed;
    for (int i = 0; i < 60 * 40; ++i) {
        // Weave between two lanes at speed.
        rider->laneX = (i / 240) % 2 == 0 ? 1.75f : 5.25f;
        // A nitro cylinder on the way raises the top speed for a while; the speed of a frame
        // answers to the top speed that held during it, or during the frame before when no
        // fixed step fell into this one.
        float limit = bike->maxspeed;
        Frames(1);
        limit = std::max(limit, bike->maxspeed);
        top = std::max(top, bike->Speed());
        overTop = std::max(overTop, bike->Speed() - std::max(limit, previous));
        previous = limit;
        Vector3 up = bike->transform->Up();
        ASSERT_GT(up.y, 0.99f) << "the bike tipped at frame " << i;
    }
    EXPECT_GT(top, 150.f);
    EXPECT_LE(overTop, 0.5f);
    EXPECT_LT(std::fabs(bike->transform->Position().x), 10.f);
}

TEST_F(RideScene, BrakingStopsWithoutGoingBackward) {
    engine.LoadSceneNow("island");
    Frames(2);
    VehicleController* bike = VehicleController::PlayerVehicle();
    ASSERT_NE(bike, nullptr);
    Autopilot* rider = Rider();
    Frames(60 * 8);
    rider->SetEnabled(false); // the brake test takes over the controls
    float slowest = bike->Speed();
    for (int i = 0; i < 60 * 6 && slowest > 6; ++i) {
        float z = bike->transform->Position().z;
        bike->inputs = VehicleInputs{0, 1, 0, false};
        Frames(1);
        slowest = std::min(slowest, bike->Speed());
        ASSERT_GE(bike->transform->Position().z, z - 1e-3f) << "rolled backward";
    }
    // Below 5 km/h the ride's stuck check would put the bike back on the road at speed.
    EXPECT_LT(slowest, 6.f);
}

// Each environment's road: two kinds of 60-unit piece (the scenery beside them does not count in
// their length), six of each, staying whole ahead of the camera while nothing is made or removed.
TEST_F(RideScene, TheRoadIsLaidFromTheEnvironmentsPiecesAndKeepsAheadWithoutNewObjects) {
    for (const char* scene : {"island", "city", "desert"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        Frames(2);
        Road_Poling* road = engine.FindObjectOfType<Road_Poling>();
        ASSERT_NE(road, nullptr);
        ASSERT_EQ(road->roadLength.size(), 2u);
        for (float length : road->roadLength)
            EXPECT_NEAR(length, 60, 1e-3f);
        ASSERT_EQ(road->roads.size(), 12u);
        Rider();
        size_t objects = engine.Objects().size();
        Frames(60 * 20); // within the traffic's first wave, so no car joins meanwhile
        EXPECT_EQ(engine.Objects().size(), objects);
        std::vector<float> starts;
        for (auto& piece : road->roads)
            starts.push_back(piece->transform.Position().z);
        std::sort(starts.begin(), starts.end());
        for (size_t k = 1; k < starts.size(); ++k)
            EXPECT_NEAR(starts[k] - starts[k - 1], 60, 1e-2f);
        float camera = road->reference->transform.Position().z;
        EXPECT_GT(camera, 300) << "the ride went far enough to recycle";
        EXPECT_LE(starts.front(), camera);
        EXPECT_GE(starts.back() + 60, camera + 300);
    }
}

} // namespace

namespace {

// Once the traffic's last wave has come, a whole ride (road, traffic, pickups, pop-ups, HUD)
// only moves, hides and shows what it has: an autopiloted ride in each environment keeps the
// same number of objects for half a minute of near misses and coins.
TEST_F(RideScene, AfterTheLastTrafficWaveTheRideCreatesAndDestroysNoObject) {
    for (const char* scene : {"island", "city", "desert"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        Rider();
        Frames(60 * 72); // the third wave comes 70 s after the start
        ASSERT_EQ(KQ_TrafficPooling::Instance()->_trafficCars.size(), 14u);
        KQ_PlayerHandler* player = KQ_GamePlayHandler::Instance()->player->GetComponent<KQ_PlayerHandler>();
        int nearMisses = player->nearMisses;
        size_t objects = engine.Objects().size();
        Frames(60 * 30);
        EXPECT_EQ(engine.Objects().size(), objects);
        EXPECT_GT(player->nearMisses, nearMisses) << "the half minute had near misses";
    }
}

} // namespace
