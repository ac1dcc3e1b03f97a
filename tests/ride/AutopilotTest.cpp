// The autopilot on the real ride scenes: it weaves through the traffic for whole rides, and it
// changes lanes to pass a slow car only into a lane that is clear.

#include "content/Autopilot.h"
#include "content/Content.h"
#include "core/PrefKeys.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleController.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_PlayerHandler.h"
#include "ride/KQ_TrafficCar.h"
#include "ride/KQ_TrafficPooling.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct AutopilotRide {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    AutopilotRide() {
        PreferenceStore::SetCurrent(prefs.get());
        Content::Register(engine);
    }
    ~AutopilotRide() { PreferenceStore::SetCurrent(nullptr); }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            engine.Step(1.f / 60);
    }
    KQ_PlayerHandler* Player() {
        KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
        return ride && ride->player ? ride->player->GetComponent<KQ_PlayerHandler>() : nullptr;
    }
};

// An environment, and the seed of its traffic (the scenery changes nothing of the ride: with the
// same seed every environment would ride the same traffic).
struct Environment {
    const char* scene;
    uint32_t seed;
};
struct WholeRide : AutopilotRide, ::testing::TestWithParam<Environment> {};

// Three minutes of one-way traffic in each environment: the autopilot rides them all without
// losing its last life, passing cars closely and picking up coins on the way.
TEST_P(WholeRide, ThreeMinutesOfOneWayTrafficEndWithNearMissesAndCoins) {
    prefs->SetInt(PrefKeys::SelectedModeIndex, 0);
    engine.random.Seed(GetParam().seed);
    ASSERT_TRUE(engine.LoadSceneNow(GetParam().scene));
    Autopilot* rider = Autopilot::Start(engine);
    Seconds(180);
    nlohmann::json summary = nlohmann::json::parse(rider->Summary("seconds"));
    SCOPED_TRACE(summary.dump());
    EXPECT_EQ(summary["ended"], "seconds") << "the ride lasted";
    EXPECT_GE(summary["seconds"].get<double>(), 179.0);
    EXPECT_EQ(summary["mode"], "one-way");
    EXPECT_EQ(summary["environment"], GetParam().scene);
    EXPECT_GT(summary["near_misses"].get<int>(), 0);
    EXPECT_GT(summary["coins"].get<int>(), 0);
    EXPECT_GT(summary["lives_left"].get<int>(), 0);
    EXPECT_LE(summary["crashes"].get<int>(), 2);
}

INSTANTIATE_TEST_SUITE_P(Environments, WholeRide,
                         ::testing::Values(Environment{"island", 1}, Environment{"city", 2},
                                           Environment{"desert", 3}),
                         [](const auto& info) { return std::string(info.param.scene); });

// A slow car ahead in the bike's lane, other cars in the neighbouring lanes and nothing else on
// the road: the autopilot passes the slow car closely through a clear lane, never through a lane
// while a car there is still ahead of it, and with both neighbours taken it stays behind.
struct LaneChange : AutopilotRide, ::testing::Test {
    // The ride's lanes, left to right (x -7.5, -2.5, 2.5, 7.5); the bike's home lane is 2.
    static constexpr int Home = 2;

    KQ_TrafficPooling* pool = nullptr;
    VehicleController* bike = nullptr;
    Autopilot* rider = nullptr;

    // Up to speed in the city, with the traffic cleared off the road and left where it is put,
    // and riding its home lane.
    void RideUpToSpeed(int mode) {
        prefs->SetInt(PrefKeys::SelectedModeIndex, mode);
        ASSERT_TRUE(engine.LoadSceneNow("city"));
        if (!rider) rider = Autopilot::Start(engine); // it stays for every ride
        Seconds(8);
        pool = KQ_TrafficPooling::Instance();
        bike = VehicleController::PlayerVehicle();
        ASSERT_TRUE(pool && bike && Player());
        ASSERT_GT(bike->Speed(), 90.f);
        pool->SetEnabled(false);
        for (auto& car : pool->_trafficCars)
            car->gameObject->SetActive(false);
        // Back home on the empty road, wherever the traffic had taken it.
        for (int i = 0; i < 60 * 5 && !(rider->Lane() == Home && std::fabs(BikeX() - rider->laneX) < 0.2f);
             ++i)
            Seconds(1.f / 60);
        ASSERT_EQ(rider->Lane(), Home);
    }
    float BikeX() const { return bike->transform->Position().x; }

    // Pooled car `index` in `lane`, `ahead` of the bike, driving at `speed` m/s along the road or
    // toward the bike, and keeping its lane.
    KQ_TrafficCar* Place(size_t index, int lane, float ahead, float speed, bool oncoming) {
        KQ_TrafficCar* car = pool->_trafficCars.at(index).Get();
        float x = 0;
        EXPECT_TRUE(pool->LaneX(lane, x));
        car->gameObject->SetActive(true);
        car->CancelInvoke("ChangeLines");
        car->currentLine = lane;
        Vector3 at(x, car->transform->Position().y, bike->transform->Position().z + ahead);
        car->transform->SetPositionAndRotation(at, oncoming ? Math::AngleAxis(180, Vector3(0, 1, 0))
                                                            : Math::Identity());
        car->OnReAligned();
        car->maximumSpeed = speed / 0.8f; // with nobody ahead a car cruises at 80% of its top
        car->rigid->SetVelocity(car->transform->Forward() * speed);
        return car;
    }
};

TEST_F(LaneChange, PassesASlowCarOnlyThroughALaneThatIsClear) {
    struct Other {
        int lane;
        float ahead, speed;
        bool oncoming;
    };
    struct Case {
        const char* name;
        int mode;
        std::vector<Other> others; // besides the slow car, 60 ahead at 8 m/s in the home lane
        std::vector<int> through;  // the lanes it may pass through; none: it stays behind
    };
    const Case cases[] = {
        {"both neighbours clear", 0, {}, {1, 3}},
        {"the right one taken", 0, {{3, 60, 8, false}}, {1}},
        {"the left one taken", 0, {{1, 60, 8, false}}, {3}},
        {"both taken", 0, {{1, 60, 8, false}, {3, 60, 8, false}}, {}},
        {"two-way, against the traffic when the lane along is taken", 1, {{3, 60, 8, false}}, {1}},
        {"two-way, once the oncoming car has gone by", 1, {{3, 60, 8, false}, {1, 100, 12, true}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideUpToSpeed(c.mode);
        KQ_PlayerHandler* player = Player();
        int nearMisses = player->nearMisses;
        int lives = player->lives;
        KQ_TrafficCar* slow = Place(0, Home, 60, 8, false);
        std::vector<KQ_TrafficCar*> others;
        for (const Other& o : c.others)
            others.push_back(Place(others.size() + 1, o.lane, o.ahead, o.speed, o.oncoming));

        std::vector<int> lanesRidden;
        bool passed = false;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            Seconds(1.f / 60);
            float z = bike->transform->Position().z;
            lanesRidden.push_back(rider->Lane());
            for (size_t i = 0; i < others.size(); ++i)
                if (others[i]->bodyCollider->GetBounds().Max().z > z - 2) {
                    ASSERT_NE(rider->Lane(), c.others[i].lane)
                        << "with a car still ahead there, at frame " << frame;
                }
            passed = passed || z > slow->bodyCollider->GetBounds().Max().z + 2;
        }
        EXPECT_EQ(player->lives, lives) << "crashed";
        auto rode = [&](int lane) { return std::count(lanesRidden.begin(), lanesRidden.end(), lane) > 0; };
        if (c.through.empty()) {
            EXPECT_TRUE(std::all_of(lanesRidden.begin(), lanesRidden.end(), [](int l) { return l == Home; }));
            EXPECT_FALSE(passed);
            EXPECT_LT(bike->Speed(), 50.f) << "it slowed down behind the cars";
        } else {
            EXPECT_TRUE(passed);
            EXPECT_TRUE(std::any_of(c.through.begin(), c.through.end(), rode)) << "it changed lanes";
            EXPECT_GT(player->nearMisses, nearMisses) << "close enough for a near miss";
        }
    }
}

} // namespace
