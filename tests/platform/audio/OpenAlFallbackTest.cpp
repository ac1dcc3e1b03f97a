// The test environment sets ALSOFT_DRIVERS=null, which gives OpenAL a silent device; on a
// machine with a sound card the default device is real. Either way the game must behave the same.

#include "AudioTestKit.h"

#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/log/Log.h"

#include <cstdlib>
#include <string>

namespace {

TEST(OpenAlFallback, AMissingDeviceFallsBackToSilenceWithOneLogLine) {
    Log::Capture capture;
    Engine engine;
    // Installed before any listener or source exists, so everything below runs on the system that
    // asked for a device that is not there.
    engine.InstallSystem(
        std::make_unique<AudioSystem>(AudioBackendKind::OpenAL, "pedal-rush-missing-device"));
    AudioSystem& audio = engine.System<AudioSystem>();
    EXPECT_STREQ(audio.BackendName(), "null");
    // A second system does not try (and complain) again.
    AudioSystem again(AudioBackendKind::OpenAL, "pedal-rush-missing-device");
    EXPECT_STREQ(again.BackendName(), "null");
    // One line for both systems. It goes to the plain channel, since a machine without sound is
    // not an error.
    EXPECT_EQ(capture.Count(Log::Channel::Plain, "without sound"), 1);
    EXPECT_TRUE(capture.Lines(Log::Channel::Error).empty());

    GameObject::Create("ears")->AddComponent<AudioListener>();
    GameObject* o = GameObject::Create("sfx");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = ToneClip(0.5);
    s->Play();
    // The half-second clip takes 30 frames, so it must still play after 29 and stop on the next,
    // just as it would with a device.
    for (int i = 0; i < 29; ++i)
        engine.Step(1.f / 60);
    EXPECT_TRUE(s->IsPlaying());
    engine.Step(1.f / 60);
    EXPECT_FALSE(s->IsPlaying());
}

class DefaultDevice : public AudioScene {
protected:
    // The OpenAL system goes in before the base class creates the listener, so the listener is
    // made with this system already in place.
    void SetUp() override {
        engine.InstallSystem(std::make_unique<AudioSystem>(AudioBackendKind::OpenAL));
        AudioScene::SetUp();
    }
};

TEST_F(DefaultDevice, PlaysTheSameWhetherOrNotTheDeviceOpened) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // The pointer is tested first because getenv returns null for an unset variable. Only with the
    // null driver is the device sure to open, so only then is the backend's name checked.
    if (drivers && std::string(drivers) == "null") {
        EXPECT_STREQ(Audio().BackendName(), "openal");
    }

    AudioSource* music = Source("music", ToneClip(0.5));
    AudioSource* sfx = Source("sfx", ToneClip(0.5));
    music->loop = true;
    music->spatialBlend = 1;
    music->transform->SetPosition({2, 0, 5});
    sfx->ignoreListenerPause = true;
    music->Play();
    sfx->Play();
    // The one-shot plays on a voice of its own beside the source's clip, which makes three voices
    // with the music.
    sfx->PlayOneShot(ToneClip(0.25, "shot"));
    Frames(1);
    EXPECT_EQ(Voices(), 3);
    AudioListener::SetPause(true);
    // This completes 30 frames, or 0.5 seconds. The effect and its one-shot ignored the pause and
    // have ended, while the paused music keeps its voice, so one is left.
    Frames(29);
    EXPECT_FALSE(sfx->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(Voices(), 1);
    AudioListener::SetPause(false);
    // 120 frames are four lengths of the clip, so the music is still playing only because it
    // loops.
    Frames(120);
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    Frames(1);
    EXPECT_EQ(Voices(), 0);
}

TEST(OpenAlBackend, ReleasesTheBuffersOfClipsNobodyHolds) {
    std::string why;
    auto backend = OpenAlAudioBackend::Open("", why);
    // A machine without a usable device skips the test instead of failing it, and gives the
    // reason.
    if (!backend) GTEST_SKIP() << "no OpenAL device here (" << why << ")";
    VoiceParams params;
    {
        // The only handle the test has on the clip. It goes at the end of the block, so the buffer
        // count afterwards shows whether the backend let go as well.
        AudioClipPtr clip = ToneClip(0.2);
        AudioBackend::VoiceId a = backend->StartVoice(clip, 0, params);
        AudioBackend::VoiceId b = backend->StartVoice(clip, 0.1, params);
        ASSERT_NE(a, 0u);
        ASSERT_NE(b, 0u);
        EXPECT_EQ(backend->BufferCount(), 1); // one buffer per clip, shared by its voices
        backend->StopVoice(a);
        backend->StopVoice(b);
        backend->StopVoice(b); // a second stop is harmless
    }
    // Called after the clip handle is gone and both voices have stopped; by the end of this call
    // the clip's buffer must be released.
    backend->EndFrame();
    EXPECT_EQ(backend->BufferCount(), 0);
    EXPECT_EQ(backend->VoiceCount(), 0);
}

} // namespace
