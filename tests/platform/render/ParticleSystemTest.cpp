/*
 * Steps a headless engine frame by frame and checks how a particle system's count, ages and drawn
 * positions follow its settings. Each test fills a ParticleSettings, attaches a system to a new
 * object, starts it with Play or Emit and then moves time on. The results are read from the system
 * itself or, for placement, from the vertices of the renderer's last frame.
 */
#include "RenderFixture.h"

#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace {

class ParticleSystemTest : public RenderFixture {
protected:
    ParticleSystem* Make(const ParticleSettings& s) {
        GameObject* o = GameObject::Create("Effect");
        return o->AddComponent<ParticleSystem>(s);
    }
    // Rounds to the nearest whole frame, so a float product just under a whole number loses none:
    // 0.2 s gives 12 frames.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            Frame();
    }
};

TEST_F(ParticleSystemTest, ABurstPlaysOnceAndEndsWhenItsParticlesDie) {
    ParticleSettings burst; // 24 sparks at once that live half a second
    burst.looping = false;
    burst.duration = 0.4f;
    burst.rate = 0;
    burst.burst = 24;
    burst.lifetime = 0.5f;
    ParticleSystem* sparkle = Make(burst);
    EXPECT_FALSE(sparkle->IsPlaying());
    sparkle->Play();
    EXPECT_TRUE(sparkle->IsPlaying());
    EXPECT_EQ(sparkle->ParticleCount(), 24);
    Seconds(0.2f);
    EXPECT_TRUE(sparkle->IsPlaying());
    // Now 1.2 s in, past both the 0.4 s duration and the 0.5 s lifetime.
    Seconds(1.f);
    EXPECT_EQ(sparkle->ParticleCount(), 0);
    EXPECT_FALSE(sparkle->IsPlaying());
    sparkle->Play();
    EXPECT_EQ(sparkle->ParticleCount(), 24) << "playing again bursts again";
}

TEST_F(ParticleSystemTest, ALoopingEffectEmitsAtItsRateUntilStopped) {
    ParticleSettings s;
    s.rate = 30;
    s.lifetime = 10;
    // One second spans four of these durations, so the count of 30 also shows that emission
    // carries on across loops; with a 10 s lifetime no particle dies meanwhile.
    s.duration = 0.25f;
    ParticleSystem* ps = Make(s);
    ps->Play();
    Seconds(1.f);
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    int left = ps->ParticleCount();
    Seconds(0.5f);
    EXPECT_EQ(ps->ParticleCount(), left) << "stopping ends emission; particles live on";
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PausedGameTimeFreezesTheEffect) {
    ParticleSettings steady; // a looping flame
    steady.rate = 90;
    steady.lifetime = 0.25f;
    ParticleSystem* flame = Make(steady);
    flame->Play();
    // Two lifetimes, so particles are dying as well as being born when time stops.
    Seconds(0.5f);
    int count = flame->ParticleCount();
    ASSERT_GT(count, 0);
    float age = flame->Particles()[0].age;
    engine.time.timeScale = 0;
    Seconds(0.5f);
    EXPECT_EQ(flame->ParticleCount(), count);
    EXPECT_EQ(flame->Particles()[0].age, age);
}

TEST_F(ParticleSystemTest, LocalEffectsMoveWithTheirObjectAndWorldOnesStayBehind) {
    ParticleSettings still;
    still.rate = 0;
    still.speed = 0;
    still.speedJitter = 0;
    still.lifetime = 5;
    ParticleSettings carried = still;
    carried.worldSpace = false;
    ParticleSystem* world = Make(still);
    ParticleSystem* local = Make(carried);
    MakeCamera({0, 0, -10});
    local->Emit(1);
    world->Emit(1);
    local->transform->SetPosition({0, 0, 20});
    world->transform->SetPosition({0, 0, 20});
    Frame();
    const RenderFrame& f = renderer().LastFrame();
    ASSERT_EQ(f.billboards.size(), 8u);
    // Each billboard has four vertices; averaging two opposite corners gives its centre. Sorting
    // then spares the test from relying on which system is drawn first.
    float zs[2] = {(f.billboards[0].position.z + f.billboards[2].position.z) / 2,
                   (f.billboards[4].position.z + f.billboards[6].position.z) / 2};
    std::sort(zs, zs + 2);
    EXPECT_NEAR(zs[0], 0.f, 1e-3f);
    EXPECT_NEAR(zs[1], 20.f, 1e-3f);
}

} // namespace
