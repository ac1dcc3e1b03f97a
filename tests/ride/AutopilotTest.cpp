// The autopilot on the real ride scenes: it weaves through the traffic for whole rides, and it
// changes lanes to pass a slow car only into a lane that is clear.

#include "content/Autopilot.h"
#include "content/Content.h"
#include "core/PrefKeys.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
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

struct WholeRide : AutopilotRide, ::testing::TestWithParam<const char*> {};

// Three minutes of one-way traffic in each environment: the autopilot rides them all without
// losing its last life, passing cars closely and picking up coins on the way.
TEST_P(WholeRide, ThreeMinutesOfOneWayTrafficEndWithNearMissesAndCoins) {
    prefs->SetInt(PrefKeys::SelectedModeIndex, 0);
    ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
    Autopilot* rider = Autopilot::Start(engine);
    Seconds(180);
    nlohmann::json summary = nlohmann::json::parse(rider->Summary("seconds"));
    SCOPED_TRACE(summary.dump());
    EXPECT_EQ(summary["ended"], "seconds") << "the ride lasted";
    EXPECT_GE(summary["seconds"].get<double>(), 179.0);
    EXPECT_EQ(summary["mode"], "one-way");
    EXPECT_EQ(summary["environment"], GetParam());
    EXPECT_GT(summary["near_misses"].get<int>(), 0);
    EXPECT_GT(summary["coins"].get<int>(), 0);
    EXPECT_GT(summary["lives_left"].get<int>(), 0);
    EXPECT_LE(summary["crashes"].get<int>(), 2);
}

INSTANTIATE_TEST_SUITE_P(Environments, WholeRide, ::testing::Values("island", "city", "desert"));

// A slow car ahead in the bike's lane, cars abreast of it in some of the neighbouring lanes and
// nothing else on the road: the autopilot passes the slow car closely through a clear lane, never
// through an occupied one, and with both neighbours occupied it stays behind.
struct LaneChange : AutopilotRide, ::testing::Test {
    // The ride's lanes, left to right (x -7.5, -2.5, 2.5, 7.5); the bike's home lane is 2.
    static constexpr int Home = 2;

    KQ_TrafficPooling* pool = nullptr;
    VehicleController* bike = nullptr;
    Autopilot* rider = nullptr;

    // Up to speed in the city, with the traffic cleared off the road and left where it is put.
    void RideUpToSpeed() {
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
    }

    // Pooled car `index` in `lane`, `ahead` of the bike, cruising at `speed` m/s and keeping
    // its lane.
    KQ_TrafficCar* Place(size_t index, int lane, float ahead, float speed) {
        KQ_TrafficCar* car = pool->_trafficCars.at(index).Get();
        float x = 0;
        EXPECT_TRUE(pool->LaneX(lane, x));
        car->gameObject->SetActive(true);
        car->CancelInvoke("ChangeLines");
        car->currentLine = lane;
        Vector3 at(x, car->transform->Position().y, bike->transform->Position().z + ahead);
        car->transform->SetPositionAndRotation(at, Math::Identity());
        car->OnReAligned();
        car->maximumSpeed = speed / 0.8f; // with nobody ahead a car cruises at 80% of its top
        return car;
    }
};

TEST_F(LaneChange, PassesASlowCarThroughAClearNeighbouringLaneOnly) {
    struct Case {
        const char* name;
        std::vector<int> occupied; // lanes with a car abreast of the slow one
        std::vector<int> through;  // the lanes it may pass through; none: it stays behind
    };
    const Case cases[] = {
        {"both neighbours clear", {}, {1, 3}},
        {"the right one occupied", {3}, {1}},
        {"the left one occupied", {1}, {3}},
        {"both occupied", {1, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideUpToSpeed();
        KQ_PlayerHandler* player = Player();
        int nearMisses = player->nearMisses;
        int lives = player->lives;
        KQ_TrafficCar* slow = Place(0, Home, 60, 8);
        std::vector<KQ_TrafficCar*> abreast;
        for (size_t i = 0; i < c.occupied.size(); ++i)
            abreast.push_back(Place(1 + i, c.occupied[i], 60, 8));

        std::vector<int> lanesRidden;
        bool passed = false;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            Seconds(1.f / 60);
            lanesRidden.push_back(rider->Lane());
            Bounds car = slow->bodyCollider->GetBounds();
            if (bike->transform->Position().z > car.Max().z + 2) passed = true;
        }
        std::sort(lanesRidden.begin(), lanesRidden.end());
        lanesRidden.erase(std::unique(lanesRidden.begin(), lanesRidden.end()), lanesRidden.end());
        for (int lane : c.occupied)
            EXPECT_EQ(std::count(lanesRidden.begin(), lanesRidden.end(), lane), 0)
                << "rode into lane " << lane;
        EXPECT_EQ(player->lives, lives) << "crashed";
        if (c.through.empty()) {
            EXPECT_EQ(lanesRidden, std::vector<int>{Home});
            EXPECT_FALSE(passed);
            EXPECT_LT(bike->Speed(), 50.f) << "it slowed down behind the cars";
        } else {
            EXPECT_TRUE(passed);
            bool changed = std::any_of(c.through.begin(), c.through.end(), [&](int lane) {
                return std::count(lanesRidden.begin(), lanesRidden.end(), lane) > 0;
            });
            EXPECT_TRUE(changed) << "it changed lanes";
            EXPECT_GT(player->nearMisses, nearMisses) << "close enough for a near miss";
        }
    }
}

} // namespace
