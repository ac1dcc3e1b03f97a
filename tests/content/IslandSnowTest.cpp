// The island ride's snow: it sets in when the rider is down to two lives and stays; the other
// rides have none.

#include "checkpoint/IslandEnvScript.h"
#include "content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PreferenceStore.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_PlayerHandler.h"

#include <gtest/gtest.h>

namespace {

// Loads ride scenes into a fresh engine with an in-memory preference store and reads the snow's
// state from the live objects. The fixture makes the store current before the content registers,
// and clears that shared pointer in the destructor body, while the store still exists. Each test
// loads a scene by name, steps frames at 60 per second and then looks objects up.
struct IslandSnow : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    IslandSnow() {
        PreferenceStore::SetCurrent(prefs.get());
        Content::Register(engine);
    }
    ~IslandSnow() override { PreferenceStore::SetCurrent(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
};

TEST_F(IslandSnow, ItSnowsFromTheSecondLifeLostOnAndStays) {
    ASSERT_TRUE(engine.LoadSceneNow("island"));
    Frames(2);
    auto* island = engine.FindObjectOfType<IslandEnvScript>();
    ASSERT_NE(island, nullptr);
    GameObject* snow = island->snow.Get();
    ASSERT_NE(snow, nullptr);
    auto* ride = engine.FindObjectOfType<KQ_GamePlayHandler>();
    ASSERT_TRUE(ride && ride->player);
    auto* rider = ride->player->GetComponent<KQ_PlayerHandler>();
    ASSERT_NE(rider, nullptr);
    // One loaded scene serves all five steps, so their order matters. One life before two shows
    // that the snow needs exactly two to start; one life after two shows that the same value no
    // longer decides once it has begun.
    struct Step {
        int lives;
        bool snowing;
    };
    // Three lives: dry; exactly two: snow; one or three again: the snow stays.
    for (Step s : {Step{3, false}, Step{1, false}, Step{2, true}, Step{1, true}, Step{3, true}}) {
        SCOPED_TRACE(s.lives);
        rider->lives = s.lives;
        Frames(3);
        EXPECT_EQ(snow->ActiveSelf(), s.snowing);
        // The particle system is fetched in the dry steps too, so it must be on the snow object
        // even while that is inactive.
        EXPECT_EQ(snow->GetComponent<ParticleSystem>()->IsPlaying(), s.snowing) << "flakes falling";
    }
}

TEST_F(IslandSnow, TheCityAndTheDesertHaveNoSnow) {
    for (const char* scene : {"city", "desert"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        Frames(1);
        EXPECT_EQ(engine.FindObjectOfType<IslandEnvScript>(), nullptr);
    }
}

} // namespace
