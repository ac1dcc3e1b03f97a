// The checkpoint level as the game builds it: the autopilot rides it checkpoint to checkpoint,
// and a head-on hit against an oncoming car kills through the real contact and throws the rider
// off.

#include "checkpoint/CollisionController.h"
#include "checkpoint/GameManager.h"
#include "checkpoint/NextTrigger.h"
#include "checkpoint/RiderFall.h"
#include "checkpoint/RoadManager.h"
#include "checkpoint/TrackCleaner.h"
#include "content/Autopilot.h"
#include "content/Content.h"
#include "content/prefabs/TrackChunks.h"
#include "platform/bike/BikeDrive.h"
#include "platform/bike/TrafficVehicle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct CheckpointLevel : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    CheckpointLevel() {
        PreferenceStore::SetCurrent(prefs.get());
        Content::Register(engine);
    }
    ~CheckpointLevel() override { PreferenceStore::SetCurrent(nullptr); }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            engine.Step(1.f / 60);
    }
    // The chunks on the track, from the start, by template name.
    std::vector<std::string> Chunks() const {
        std::vector<std::pair<float, std::string>> found;
        for (NextTrigger* t : engine.FindObjectsOfType<NextTrigger>())
            if (t->root) found.emplace_back(t->root->transform.Position().z, t->root->GetName());
        std::sort(found.begin(), found.end());
        std::vector<std::string> names;
        for (auto& f : found)
            names.push_back(f.second);
        return names;
    }
};

TEST_F(CheckpointLevel, TheAutopilotRidesFromCheckpointToCheckpoint) {
    Log::Capture log;
    ASSERT_TRUE(engine.LoadSceneNow("Level1"));
    Autopilot* pilot = Autopilot::Start(engine);
    Seconds(40);
    auto* manager = engine.FindObjectOfType<GameManager>();
    auto* bike = engine.FindObjectOfType<BikeDrive>();
    ASSERT_TRUE(manager && bike);
    EXPECT_FALSE(manager->Ended());
    EXPECT_GT(manager->checkpointTime, 9) << "checkpoints keep restoring the countdown";
    EXPECT_GT(manager->totalScore, 0) << "the gates paid";
    EXPECT_EQ(manager->deaths, 0);
    EXPECT_LE(std::abs(bike->transform->Position().x), bike->roadHalfWidth + 0.01f);
    // The chunks follow one another in list order, each right after the one before, the last
    // one being the one the road manager spawned last; those far behind are gone.
    const auto& order = Prefabs::LevelOneChunks();
    std::vector<std::string> chunks = Chunks();
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_LE(chunks.size(), 4u) << "chunks left behind are removed";
    auto* roads = engine.FindObjectOfType<RoadManager>();
    auto* cleaner = engine.FindObjectOfType<TrackCleaner>();
    ASSERT_TRUE(roads && cleaner);
    EXPECT_GT(cleaner->Removed(), 4);
    size_t n = order.size();
    for (size_t i = 0; i < chunks.size(); ++i) {
        size_t back = chunks.size() - 1 - i;
        EXPECT_EQ(chunks[i], order[(static_cast<size_t>(roads->roadIndex) + n * 8 - back) % n]) << i;
    }
    std::vector<float> starts;
    for (NextTrigger* t : engine.FindObjectsOfType<NextTrigger>())
        starts.push_back(t->root->transform.Position().z);
    std::sort(starts.begin(), starts.end());
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], Prefabs::ChunkLength, 1e-3);
    EXPECT_LT(starts.front(), bike->transform->Position().z);
    std::string summary = pilot->Summary("seconds");
    EXPECT_NE(summary.find("\"ride\":\"checkpoint\""), std::string::npos) << summary;
    EXPECT_TRUE(log.Lines(Log::Channel::Error).empty()) << log.PlainText();
}

TEST_F(CheckpointLevel, AHeadOnHitKillsAndTheRiderComesBackOnTheCentreLine) {
    ASSERT_TRUE(engine.LoadSceneNow("Level1"));
    auto* bike = engine.FindObjectOfType<BikeDrive>();
    ASSERT_TRUE(bike);
    bike->externalInput = true;
    bike->inputs.throttle = 1;
    Seconds(0.5f);
    // An oncoming car in the bike's way, met at full speed: closing at about 35 m/s.
    Vector3 at = bike->transform->Position();
    GameObject* car =
        engine.Instantiate(Prefabs::CheckpointCar(), at + Vector3(0, 0, 200), Math::Euler(0, 180, 0));
    car->tag = "Traffic Car";
    car->GetComponent<TrafficVehicle>()->speed = 10;
    car->GetComponent<TrafficVehicle>()->active = true;
    auto* manager = engine.FindObjectOfType<GameManager>();
    auto* crash = bike->GetComponent<CollisionController>();
    for (int i = 0; i < 60 * 8 && manager->deaths == 0; ++i)
        Seconds(1.f / 60);
    ASSERT_EQ(manager->deaths, 1);
    EXPECT_TRUE(crash->IsDown());
    EXPECT_TRUE(manager->healthImage->ActiveSelf());
    // The bike goes down on its side and the rider lies on the road beside it.
    Transform* torso = bike->transform->Find("Body/Tip/Frame/Rider/Torso");
    ASSERT_TRUE(torso);
    std::vector<RiderFall*> falls = bike->gameObject->GetComponentsInChildren<RiderFall>();
    ASSERT_EQ(falls.size(), 2u) << "the bike and the rider";
    Seconds(1);
    for (RiderFall* fall : falls)
        EXPECT_TRUE(fall->IsDown()) << fall->gameObject->GetName();
    Vector3 lying = torso->Position() - bike->transform->Position();
    EXPECT_LT(lying.y, 0.5f) << "on the road, not in the saddle";
    EXPECT_LT(lying.x, -0.8f) << "thrown clear of the bike";
    Seconds(2.2f);
    EXPECT_FALSE(crash->IsDown());
    EXPECT_NEAR(bike->transform->Position().x, 0, 1e-3);
    EXPECT_EQ(crash->maxDead, 2);
    // Back in the saddle once the climb is over.
    Seconds(0.5f);
    for (RiderFall* fall : falls)
        EXPECT_EQ(fall->Progress(), 0) << fall->gameObject->GetName();
    Vector3 riding = torso->Position() - bike->transform->Position();
    EXPECT_NEAR(riding.y, 1.3f, 0.05f);
    EXPECT_NEAR(riding.x, 0, 0.05f);
}

} // namespace
