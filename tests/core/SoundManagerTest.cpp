/*
 * Checks who owns the sound after a scene brings a second manager, how one-shots add up on the
 * effects source, and what a click does when there is no manager to play it.
 */
#include "core/CoreFixture.h"
#include "core/SoundKit.h"
#include "platform/log/Log.h"

namespace {

using SoundManagerTest = CoreFixture;

TEST_F(SoundManagerTest, ALaterCopyGoesWithItsWholeObjectAndTheFirstKeepsPlayingAcrossTheLoad) {
    engine.RegisterScene("Garage", [this] { MakeSoundManager(engine, "SecondSounds"); });
    SoundManager* first = MakeSoundManager(engine);
    // Five seconds long, so it is still playing after the two short steps and the load.
    first->PlayOneShotClip(Tone("long"));
    engine.Step(0.01f);
    ASSERT_TRUE(engine.LoadSceneNow("Garage"));
    engine.Step(0.01f);

    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(engine.FindObject("SecondSounds"), nullptr)
        << "the copy's object is gone, not only its component";
    EXPECT_EQ(engine.FindObject("SecondSounds/Effects"), nullptr);
    ASSERT_TRUE(first->IsAlive()) << "the first survived the scene load";
    EXPECT_TRUE(first->soundsAudioSource->IsPlaying());
    EXPECT_EQ(engine.FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SoundManagerTest, OneShotsOverlapOnTheEffectsSource) {
    SoundManager* sounds = MakeSoundManager(engine);
    sounds->PlayOneShotClip(Tone("a"));
    sounds->PlayOneShotClip(Tone("b"));
    SoundManager::PlayClick();
    // Two clips and the click: the static PlayClick reaches this manager without being handed it.
    EXPECT_EQ(Clicks(sounds), 3);
    sounds->SetSoundFx(0.25f);
    sounds->SetMusicFx(0.5f);
    // 0.25 and 0.5 are exact in a float, so plain equality holds.
    EXPECT_EQ(sounds->soundsAudioSource->volume, 0.25f);
    EXPECT_EQ(sounds->bgAudioSource->volume, 0.5f);
}

TEST_F(SoundManagerTest, WithoutASoundManagerTheClickIsMissedWithOneLine) {
    Log::Capture log;
    for (int i = 0; i < 3; ++i)
        SoundManager::PlayClick();
    // Three missed clicks leave a single line, not three.
    EXPECT_EQ(log.Count(Log::Channel::Error, "no SoundManager"), 1);
}

} // namespace
