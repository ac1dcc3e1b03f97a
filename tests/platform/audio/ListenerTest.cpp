/*
 * Checks how the listener's settings and a source's own settings combine into what is heard and
 * how far playback has moved. Volume, pause and suspension are set through static AudioListener
 * calls that act on the current engine, while each source decides whether to heed the master
 * volume and the pause. Results are read from the source as gain and playback time, or from the
 * null backend's voices as pause flag and position. Frames moves time on by 1/60 second a step.
 */
#include "AudioTestKit.h"

#include "platform/engine/Math.h"
#include "platform/log/Log.h"

namespace {

TEST_F(AudioScene, ListenerPauseHoldsOnlySourcesThatHeedIt) {
    AudioSource* sfx = Source("sfx", ToneClip(0.5));
    AudioSource* music = Source("music", ToneClip(0.5));
    music->ignoreListenerPause = true;
    sfx->Play();
    music->Play();
    // Six frames are 0.1 seconds, the point at which the effect is held below.
    Frames(6);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::IsPaused());
    Frames(60);
    EXPECT_TRUE(sfx->IsPlaying()); // held, not stopped: the game asks again after the pause
    EXPECT_NEAR(sfx->PlaybackTime(), 0.1f, 1e-4f);
    // The music ignores the pause and has now had 66 frames, 1.1 seconds, so its half-second clip
    // is over.
    EXPECT_FALSE(music->IsPlaying());

    // Sounds started during the pause wait for it too.
    AudioSource* late = Source("late", ToneClip(0.5));
    late->Play();
    Frames(60);
    EXPECT_EQ(late->PlaybackTime(), 0.f);

    AudioListener::SetPause(false);
    // The clip lasts 30 frames and 6 were played before the pause, so 24 remain: it still plays
    // after 23 and ends on the next.
    Frames(23);
    EXPECT_TRUE(sfx->IsPlaying());
    Frames(1);
    EXPECT_FALSE(sfx->IsPlaying());
}

TEST_F(AudioScene, ListenerPauseReachesTheBackend) {
    AudioSource* sfx = Source("sfx", ToneClip(1.0));
    sfx->Play();
    Frames(1);
    // The cast is unchecked and relies on the fixture's engine using the null backend. The result
    // is a reference, so it shows the voices as they are after later frames.
    auto& voices = static_cast<NullAudioBackend&>(Audio().Backend()).Voices();
    // An assertion, because begin() must not be dereferenced when there are no voices.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FALSE(voices.begin()->second.paused);
    AudioListener::SetPause(true);
    Frames(1);
    EXPECT_TRUE(voices.begin()->second.paused);
}

TEST_F(AudioScene, ListenerVolumeScalesSourcesThatHeedIt) {
    AudioSource* sfx = Source("sfx", ToneClip(1.0));
    AudioSource* music = Source("music", ToneClip(1.0));
    sfx->volume = 0.8f;
    music->volume = 0.35f;
    music->ignoreListenerVolume = true;
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.25f);
    // 0.8 * 0.25 gives 0.2 for the effect, while the music skips the master volume and keeps its
    // 0.35.
    EXPECT_FLOAT_EQ(sfx->EffectiveGain(), 0.2f);
    EXPECT_FLOAT_EQ(music->EffectiveGain(), 0.35f);
    // Ignoring the listener's volume does not get a source past its own mute.
    music->mute = true;
    EXPECT_EQ(music->EffectiveGain(), 0.f);
}

TEST_F(AudioScene, VolumesOutsideTheirRangeAreClamped) {
    Log::Capture capture;
    AudioSource* s = Source("engine", ToneClip(1.0));
    s->volume = -0.3f; // an effects volume that was never saved ends up here
    EXPECT_EQ(s->EffectiveGain(), 0.f);
    s->volume = 4;
    EXPECT_EQ(s->EffectiveGain(), 1.f);
    AudioListener::SetVolume(3);
    EXPECT_EQ(AudioListener::GetVolume(), 1.f);
    // There is no nearest valid value for NaN, so the volume stays at 1 and an error is logged.
    // The 3 above was clamped without that message, which is why the count is 1.
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_EQ(AudioListener::GetVolume(), 1.f);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "is not a volume"), 1);
}

TEST_F(AudioScene, WithoutAnActiveListenerNothingIsHeard) {
    AudioSource* s = Source("sfx", ToneClip(1.0));
    EXPECT_EQ(s->EffectiveGain(), 1.f);
    // Turning off the component and deactivating its object both leave the scene without ears, so
    // each takes the gain to zero.
    listener->SetEnabled(false);
    EXPECT_EQ(s->EffectiveGain(), 0.f);
    listener->SetEnabled(true);
    ears->SetActive(false);
    EXPECT_EQ(s->EffectiveGain(), 0.f);
    // Any active listener will do: the sound is heard again through the second one while the first
    // stays inactive.
    GameObject* other = GameObject::Create("second ears");
    other->AddComponent<AudioListener>();
    EXPECT_EQ(s->EffectiveGain(), 1.f);
    s->Play();
    Frames(10);
    EXPECT_TRUE(s->IsPlaying()); // silence does not stop the clock
}

TEST_F(AudioScene, ListenerStateBelongsToTheEngine) {
    AudioListener::SetVolume(0);
    AudioListener::SetPause(true);
    {
        // The static calls now reach this inner engine. When it goes at the end of the block they
        // reach the outer one again, whose volume and pause are unchanged.
        Engine next; // a fresh run starts audible
        EXPECT_EQ(AudioListener::GetVolume(), 1.f);
        EXPECT_FALSE(AudioListener::IsPaused());
    }
    EXPECT_EQ(AudioListener::GetVolume(), 0.f);
    EXPECT_TRUE(AudioListener::IsPaused());
}

TEST_F(AudioScene, GroupVolumesScaleTheirSourcesEvenPastTheMasterVolume) {
    Log::Capture capture;
    AudioSource* sfx = Source("sfx", ToneClip(1.0));
    AudioSource* music = Source("music", ToneClip(1.0));
    music->group = AudioGroup::Music;
    // Skips only the master volume; the group volume still applies. The music's gain is therefore
    // 0.5 * 0.6 = 0.3, and the effect's is 1 * 0.5 * 0.4 = 0.2.
    music->ignoreListenerVolume = true;
    music->volume = 0.5f;
    AudioListener::SetVolume(0.5f);
    AudioListener::SetGroupVolume(AudioGroup::Effects, 0.4f);
    AudioListener::SetGroupVolume(AudioGroup::Music, 0.6f);
    EXPECT_FLOAT_EQ(sfx->EffectiveGain(), 0.2f);
    EXPECT_FLOAT_EQ(music->EffectiveGain(), 0.3f);
    // Out of range is clamped; not a number keeps the volume it had.
    AudioListener::SetGroupVolume(AudioGroup::Music, 7);
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 1.f);
    AudioListener::SetGroupVolume(AudioGroup::Effects, -1);
    EXPECT_EQ(sfx->EffectiveGain(), 0.f);
    // The group was clamped to 0 just before, so keeping the old volume means that it stays 0.
    AudioListener::SetGroupVolume(AudioGroup::Effects, std::nanf(""));
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 0.f);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "is not a volume"), 1);
}

TEST_F(AudioScene, SuspendingHoldsEverySourceAndKeepsTheListenerPause) {
    AudioSource* sfx = Source("sfx", ToneClip(1.0));
    AudioSource* music = Source("music", ToneClip(1.0));
    music->ignoreListenerPause = true;
    sfx->Play();
    music->Play();
    Frames(6);
    AudioListener::SetPause(true);
    // Suspension also holds sources that ignore the pause, so the music stays at 0.1 seconds
    // through the next 30 frames. It is kept apart from the pause, so lifting it does not lift the
    // pause.
    AudioListener::SetSuspended(true);
    Frames(30);
    EXPECT_NEAR(music->PlaybackTime(), 0.1f, 1e-4f);
    auto& voices = static_cast<NullAudioBackend&>(Audio().Backend()).Voices();
    for (auto& [id, voice] : voices)
        EXPECT_TRUE(voice.paused);
    AudioListener::SetSuspended(false);
    EXPECT_FALSE(AudioListener::IsSuspended());
    // Six more frames take the music from 0.1 to 0.2 seconds, while the effect does not move.
    Frames(6);
    EXPECT_NEAR(music->PlaybackTime(), 0.2f, 1e-4f);
    EXPECT_NEAR(sfx->PlaybackTime(), 0.1f, 1e-4f); // still held by the game's own pause
    EXPECT_TRUE(AudioListener::IsPaused());
}

struct Fade {
    float distance, minDistance, maxDistance, expected;
};

TEST(AudioDistance, FadesWithDistanceBetweenTheRange) {
    // Full volume up to minDistance, then minDistance / distance: 2 / 4 is 0.5. From maxDistance
    // on the value stays where it was, so at 50 it is still 2 / 5 = 0.4.
    const Fade cases[] = {
        {0, 2, 5, 1},     {2, 2, 5, 1},         {4, 2, 5, 0.5f}, {5, 2, 5, 0.4f},
        {50, 2, 5, 0.4f}, {3, 1, 500, 1.f / 3}, {1, 3, 2, 1},    {10, 3, 2, 1}, // a range upside down holds
    };
    for (const Fade& f : cases)
        EXPECT_FLOAT_EQ(AudioSystem::DistanceAttenuation(f.distance, f.minDistance, f.maxDistance),
                        f.expected)
            << f.distance << " in " << f.minDistance << ".." << f.maxDistance;
}

TEST_F(AudioScene, SpatialBlendMixesFlatAndPositionalVolume) {
    AudioSource* s = Source("engine", ToneClip(1.0));
    // The listener is at the origin, so the distance is 4 and the positional gain is 2 / 4 = 0.5.
    // A blend of 0.5 lies halfway between that and the flat gain of 1, which is 0.75.
    s->transform->SetPosition({4, 0, 0});
    s->minDistance = 2;
    s->maxDistance = 5;
    s->spatialBlend = 1;
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 0.5f);
    s->spatialBlend = 0.5f;
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 0.75f);
    s->spatialBlend = 0;
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 1.f);
}

TEST_F(AudioScene, PositionalSoundsAreHeardFromTheListenersPointOfView) {
    AudioSource* s = Source("engine", ToneClip(1.0));
    s->spatialBlend = 1;
    s->transform->SetPosition({3, 0, 0});
    s->Play();
    Frames(1);
    auto& voices = static_cast<NullAudioBackend&>(Audio().Backend()).Voices();
    ASSERT_EQ(voices.size(), 1u);
    // Refers to the voice's own record, so the checks after each later frame see the updated
    // values.
    const VoiceParams& p = voices.begin()->second;
    EXPECT_TRUE(p.positional);
    EXPECT_NEAR(p.position.x, 3, 1e-5);                 // to the right
    // The voice's position is relative to the listener, so turning the ears moves it although the
    // source stays put: what was 3 to the right becomes 3 ahead, on z.
    ears->transform.SetRotation(Math::Euler(0, 90, 0)); // now facing +x
    Frames(1);
    EXPECT_NEAR(p.position.z, 3, 1e-5); // straight ahead
    EXPECT_NEAR(p.position.x, 0, 1e-5);
    // Without any spatial blend the voice is no longer positional, even though the source still
    // has a place in the scene.
    s->spatialBlend = 0;
    Frames(1);
    EXPECT_FALSE(p.positional);
}

} // namespace
