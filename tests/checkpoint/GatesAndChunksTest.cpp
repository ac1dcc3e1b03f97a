// Score gates (their payouts and the manager's extra speed bonus) and the chain of track chunks.

#include "CheckpointFixture.h"
#include "checkpoint/NextTrigger.h"
#include "checkpoint/ScoreTrigger.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace {
// Gates and chunk checkpoints are tested by calling their trigger handlers with the bike's
// collider, so no test has to ride to them. Objects a test needs are built in the fixture's
// `extras` callback, which is set before StartRide and fills in pointers such as `gate` and
// `first` that are null until then. Gate tests then set the measured speed and compare the score,
// the saved coins and the texts. Chunk tests register templates, let each checkpoint spawn its
// successor and follow the chain through LastSpawned.
ScoreTrigger* MakeGate() {
    GameObject* gate = GameObject::Create("Gate");
    auto* box = gate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    return gate->AddComponent<ScoreTrigger>();
}
} // namespace

// Both the gate and the manager add to the score. At 50.7 in a wheelie the gate pays 300 and the
// manager adds the whole part of the speed, 50, so 1200 becomes 1550. At 43 without a wheelie it
// is 1200 + 186 + 43 = 1429. Below 43 neither part is paid, wheelie or not.
TEST_F(CheckpointFixture, GatePayoutsAndTheSpeedBonus) {
    struct Case {
        float speed;
        bool wheelie;
        int payout; // 0: no payout
    };
    for (Case c : {Case{42.9f, false, 0}, Case{42.9f, true, 0}, Case{43.f, false, 186},
                   Case{50.7f, false, 200}, Case{50.7f, true, 300}}) {
        SCOPED_TRACE(testing::Message() << c.speed << (c.wheelie ? " wheelie" : ""));
        // The coins are saved before the ride starts because the manager takes its opening total
        // from the store, as the text check below confirms.
        prefs->SetInt(PrefKeys::Coins, 1200);
        ScoreTrigger* gate = nullptr;
        extras = [&] { gate = MakeGate(); };
        StartRide();
        Frames(1);
        EXPECT_EQ(manager->totalScoreText->GetText(), "1200");
        auto* bikeCollider = bike->GetComponent<BoxCollider>();
        bike->SetMeasuredSpeed(c.speed);
        bike->SetWheelie(c.wheelie);
        gate->OnTriggerEnter(*bikeCollider);
        // The cast drops the fraction, so 50.7 gives a bonus of 50, not 51.
        int bonus = static_cast<int>(c.speed);
        int expected = c.payout ? 1200 + c.payout + bonus : 1200;
        EXPECT_EQ(manager->totalScore, expected);
        EXPECT_EQ(prefs->GetInt(PrefKeys::Coins), expected);
        EXPECT_EQ(manager->totalScoreText->GetText(), std::to_string(expected));
        EXPECT_EQ(gate->Entered(), c.payout != 0);
        auto labels = engine.FindObjectsOfType<Text>();
        bool popup = false;
        // The popup is found by its text among all labels, for example \"186 +\". In the cases
        // without a payout the search is for \"0 +\", which must not appear.
        for (Text* t : labels)
            popup = popup || t->GetText() == std::to_string(c.payout) + " +";
        EXPECT_EQ(popup, c.payout != 0) << "the popup shows the payout without the manager's bonus";
        if (c.payout) {
            EXPECT_EQ(manager->WindSource()->OneShotCount(), 1);
        } else {
            // Too slow keeps the gate armed: a later pass fast enough pays.
            bike->SetMeasuredSpeed(60);
            gate->OnTriggerEnter(*bikeCollider);
            EXPECT_TRUE(gate->Entered());
            EXPECT_GT(manager->totalScore, 1200);
        }
        // A gate pays once, and only the player counts.
        int after = manager->totalScore;
        // Both branches leave the gate entered, so this faster pass must change nothing.
        bike->SetMeasuredSpeed(80);
        gate->OnTriggerEnter(*bikeCollider);
        EXPECT_EQ(manager->totalScore, after);
    }
}

TEST_F(CheckpointFixture, OnlyThePlayerPassesGatesAndCheckpoints) {
    ScoreTrigger* gate = nullptr;
    GameObject* car = nullptr;
    extras = [&] {
        gate = MakeGate();
        car = GameObject::Create("Car");
        car->tag = "Traffic Car";
        car->AddComponent<BoxCollider>();
        // The car has a BikeDrive and measures 80, well above the paying speed, so neither a
        // missing component nor a low speed can explain why the gate ignores it.
        car->AddComponent<BikeDrive>()->SetMeasuredSpeed(80);
    };
    StartRide();
    Frames(1);
    gate->OnTriggerEnter(*car->GetComponent<BoxCollider>());
    EXPECT_FALSE(gate->Entered());
    EXPECT_EQ(manager->totalScore, 0);
}

// Holds the chunk names and the first chunk's checkpoint. The templates capture the fixture and
// read `names` when a chunk is built, so they can be used only while the fixture lives.
struct ChunkFixture : CheckpointFixture {
    std::vector<std::string> names;
    NextTrigger* first = nullptr;

    // Registers a chunk template per name: a 120-long mesh ahead of the pivot, a checkpoint on
    // it and a car under the checkpoint, with the names of `list` to follow.
    void RegisterChunks(const std::vector<std::string>& list) {
        names = list;
        for (const std::string& name : list) {
            // Two factories are nested here: the outer one makes the prefab when the name is
            // loaded, the inner one builds a fresh object tree for an instance.
            Resources::Register<Prefab>(name, [this, name] {
                return std::make_shared<Prefab>(name, [this, name] {
                    GameObject* root = GameObject::Create(name);
                    root->AddComponent<MeshRenderer>(
                        MeshBuilder::Box({10, 0.1f, 120}, Color::White(), {0, 0, 60}));
                    GameObject* gate = GameObject::Create("Checkpoint", &root->transform);
                    gate->AddComponent<BoxCollider>()->isTrigger = true;
                    auto* trigger = gate->AddComponent<NextTrigger>();
                    // Every chunk carries the whole list, so whichever one is passed can pick the
                    // next name by the shared road index.
                    trigger->roadPrefabs = names;
                    trigger->root = root;
                    GameObject* car = GameObject::Create("Car", &gate->transform);
                    car->AddComponent<TrafficVehicle>();
                    return root;
                });
            });
        }
        extras = [this] {
            auto chunk = Resources::Load<Prefab>(names[0]);
            // The first chunk is placed at 240 and therefore ends at 360, where its successor is
            // expected.
            GameObject* root = engine.Instantiate(*chunk, Vector3(0, 0, 240), Math::Identity());
            first = root->GetComponentInChildren<NextTrigger>();
        };
    }

    // Passes the checkpoint of the chunk placed last, `count` times; the names spawned.
    std::vector<std::string> Pass(int count) {
        std::vector<std::string> spawned;
        NextTrigger* trigger = first;
        auto* bikeCollider = bike->GetComponent<BoxCollider>();
        for (int i = 0; i < count && trigger; ++i) {
            trigger->OnTriggerEnter(*bikeCollider);
            GameObject* next = trigger->LastSpawned();
            // A pass that spawns nothing ends the chain early, so the returned list is then
            // shorter than `count`.
            if (!next) break;
            spawned.push_back(next->GetName());
            Frames(1);
            trigger = next->GetComponentInChildren<NextTrigger>();
        }
        return spawned;
    }
};

TEST_F(ChunkFixture, ThreeChunksComeInListOrderAndWrap) {
    RegisterChunks({"ChunkA", "ChunkB", "ChunkC"});
    StartRide();
    Frames(1);
    // The first chunk is index 0 and each pass moves the index on by one: 1, 2, 0, 1, 2. The last
    // value is the roadIndex checked next.
    EXPECT_EQ(Pass(5), (std::vector<std::string>{"ChunkB", "ChunkC", "ChunkA", "ChunkB", "ChunkC"}));
    EXPECT_EQ(roads->roadIndex, 2);
}

TEST_F(ChunkFixture, OneChunkFollowsItself) {
    RegisterChunks({"Straight"});
    StartRide();
    Frames(1);
    EXPECT_EQ(Pass(3), (std::vector<std::string>{"Straight", "Straight", "Straight"}));
    EXPECT_EQ(roads->roadIndex, 0);
}

TEST_F(ChunkFixture, ChunksAreLaidEndToEndAndRestoreTheCountdown) {
    RegisterChunks({"ChunkA", "ChunkB"});
    StartRide();
    Seconds(3.1f);
    EXPECT_EQ(manager->checkpointTime, 27);
    // 25 is below the 27 left on the clock, so the check tells setting the countdown from adding
    // to it or keeping the larger value.
    first->chechpointTime = 25;
    first->OnTriggerEnter(*bike->GetComponent<BoxCollider>());
    EXPECT_EQ(manager->checkpointTime, 25);
    GameObject* next = first->LastSpawned();
    ASSERT_NE(next, nullptr);
    Vector3 at = next->transform.Position();
    EXPECT_NEAR(at.x, 0, 1e-4);
    EXPECT_NEAR(at.y, 0, 1e-4);
    EXPECT_NEAR(at.z, 360, 1e-3);
    // The new chunk's traffic waits its start delay, then drives.
    Frames(1);
    auto* car = next->GetComponentInChildren<TrafficVehicle>();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->active);
    Seconds(1.1f);
    EXPECT_TRUE(car->active);
}

TEST_F(ChunkFixture, AChunkNameWithoutTemplateIsSkippedAndReportedOnce) {
    RegisterChunks({"ChunkA"});
    // The init capture copies the callback RegisterChunks installed before this assignment
    // replaces it. It has to run first, because `first` is null until the chunk exists.
    extras = [this, build = extras] {
        build();
        first->roadPrefabs = {"ChunkA", "Nowhere"};
    };
    StartRide();
    Frames(1);
    Log::Capture log;
    auto* bikeCollider = bike->GetComponent<BoxCollider>();
    // The passes go straight to the first checkpoint because Pass would stop at the missing chunk.
    // The index moves on even when nothing is spawned, so the next pass reaches ChunkA.
    first->OnTriggerEnter(*bikeCollider); // index 1: the missing one
    EXPECT_EQ(first->LastSpawned(), nullptr);
    first->OnTriggerEnter(*bikeCollider); // index 0: a real chunk
    EXPECT_NE(first->LastSpawned(), nullptr);
    first->OnTriggerEnter(*bikeCollider); // the missing one again
    EXPECT_EQ(log.Count(Log::Channel::Error, "no chunk template named 'Nowhere'"), 1);
    EXPECT_EQ(manager->checkpointTime, 30) << "the countdown is still restored";
}
