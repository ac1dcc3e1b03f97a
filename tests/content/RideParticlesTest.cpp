#include "content/prefabs/RideParticles.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

// A coin's sparkle and the bomb's blast go off once and are gone; the nitro flame burns for as
// long as the nitro is on, and the rain for as long as the ride.
TEST(RideParticles, BurstsEndByThemselvesAndTheNitroFlameBurnsUntilStopped) {
    struct Case {
        const char* name;
        ParticleSettings settings;
        bool endsByItself;
    };
    for (const Case& c : {Case{"CoinSparkle", RideParticles::CoinSparkle(), true},
                          Case{"Explosion", RideParticles::Explosion(), true},
                          Case{"NitroFlame", RideParticles::NitroFlame(), false},
                          Case{"Rain", RideParticles::Rain(), false}}) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto* effect = GameObject::Create(c.name)->AddComponent<ParticleSystem>(c.settings);
        effect->Play();
        engine.Step(1.f / 60);
        EXPECT_GT(effect->ParticleCount(), 0);
        for (int i = 0; i < 3 * 60; ++i)
            engine.Step(1.f / 60);
        EXPECT_EQ(effect->IsPlaying(), !c.endsByItself);
        EXPECT_EQ(effect->ParticleCount() > 0, !c.endsByItself);
        effect->Stop();
        for (int i = 0; i < 3 * 60; ++i)
            engine.Step(1.f / 60);
        EXPECT_EQ(effect->ParticleCount(), 0) << "stopped, every effect dies out";
    }
}

} // namespace
