/*
 * Plays clips of known length on a source and steps the engine by counted frames, so that the end
 * of each sound falls on a frame worked out in advance. Playback time, the playing flag and the
 * voice count are then read just before and just after that frame. Where no frame time is given, a
 * frame is 1/60 s, so 30 frames move a clip at pitch 1 by half a second. Control calls made
 * between frames take effect on the clock with the next frame.
 */
#include "AudioTestKit.h"

#include "platform/log/Log.h"

namespace {

struct EndCase {
    // A frame moves the clip by dt times pitch, and reaching the end counts as finished: pitch 2
    // at 0.25 s moves 0.5 s a frame, so frame 2 lands on 1.0 and ends it. A step may also
    // overshoot: at 0.7 s a frame, frame 2 reaches 1.4.
    float pitch;
    float dt;
    int framesToEnd; // the frame on which a 1 s clip stops playing
};

class ClipEnd : public AudioScene, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ClipEnd, StopsPlayingOnTheFrameTheClipRunsOut) {
    const EndCase c = GetParam();
    AudioSource* s = Source("sfx", ToneClip(1.0));
    s->pitch = c.pitch;
    s->Play();
    // Stopping one frame short pins the end from both sides: a clip that ends early fails the
    // checks above the last frame, one that ends late fails those below it.
    Frames(c.framesToEnd - 1, c.dt);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(Voices(), 1);
    Frames(1, c.dt);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->PlaybackTime(), 0.f);
    EXPECT_EQ(Voices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitch, ClipEnd,
                         ::testing::Values(EndCase{1.f, 1.f / 60, 60}, EndCase{2.f, 1.f / 60, 30},
                                           EndCase{0.5f, 1.f / 60, 120}, EndCase{1.f, 0.1f, 10},
                                           EndCase{1.f, 0.7f, 2}, EndCase{2.f, 0.25f, 2}));

// Play is called from inside frame 3 here, and that frame must not count toward the clip. Of the
// 0.5 s, four later frames use up 0.4 and the fifth ends it.
TEST_F(AudioScene, TimeStartsRunningTheFrameAfterPlay) {
    struct PlaysInUpdate : Component {
        AudioSource* source = nullptr;
        int frame = 0;
        void Update() override {
            if (++frame == 3) source->Play();
        }
    };
    AudioSource* s = Source("sfx", ToneClip(0.5));
    s->gameObject->AddComponent<PlaysInUpdate>()->source = s;
    Frames(3, 0.1f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->PlaybackTime(), 0.f);
    Frames(4, 0.1f);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1, 0.1f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioScene, LoopingClipNeverEndsAndWrapsItsTime) {
    AudioSource* s = Source("music", ToneClip(0.75));
    s->loop = true;
    s->Play();
    for (int i = 0; i < 20; ++i) {
        // 31 frames are about 0.517 s, which does not divide the 0.75 s clip evenly, so the checks
        // meet the clip at differing places and on both sides of a wrap.
        Frames(31);
        ASSERT_TRUE(s->IsPlaying());
        ASSERT_GE(s->PlaybackTime(), 0.f);
        ASSERT_LT(s->PlaybackTime(), 0.75f);
    }
    s->loop = false; // the current pass is the last one
    // A whole pass takes 45 frames, so 46 are enough to finish the current one wherever in the
    // clip it stands.
    Frames(46);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioScene, PauseHoldsTheClipAndPlayResumesIt) {
    AudioSource* s = Source("music", ToneClip(1.0));
    s->Play();
    Frames(30);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    // Two seconds pass, twice the clip's length, so a clock that ran on during the pause would
    // show up clearly. The clip stays at 0.5 s and needs exactly 30 more frames after resuming.
    Frames(120);
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 1e-4f);
    s->Play(); // resumes, as the music switch expects
    EXPECT_TRUE(s->IsPlaying());
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioScene, UnPauseAndStop) {
    AudioSource* s = Source("sfx", ToneClip(1.0));
    s->Play();
    Frames(12);
    s->Pause();
    Frames(12);
    s->UnPause();
    Frames(12);
    // Only the 12 frames before the pause and the 12 after it count: 24 / 60 = 0.4 s.
    EXPECT_NEAR(s->PlaybackTime(), 0.4f, 1e-4f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->PlaybackTime(), 0.f);
    Frames(1);
    EXPECT_EQ(Voices(), 0);
    s->Play(); // after Stop, Play starts over
    Frames(6);
    EXPECT_NEAR(s->PlaybackTime(), 0.1f, 1e-4f);
}

TEST_F(AudioScene, PlayWhilePlayingRestarts) {
    AudioSource* s = Source("sfx", ToneClip(1.0));
    s->Play();
    Frames(30);
    s->Play();
    Frames(1);
    EXPECT_EQ(Voices(), 1);
    // One frame after the restart the clock reads a single frame, not 31, and the first playback
    // has not left a second voice behind.
    EXPECT_NEAR(s->PlaybackTime(), 1.f / 60, 1e-4f);
}

TEST_F(AudioScene, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource* s = Source("sfx", ToneClip(1.0));
    auto shortShot = ToneClip(0.25, "shot");
    s->Play();
    s->PlayOneShot(shortShot);
    Frames(6);
    s->PlayOneShot(shortShot, 0.5f);
    Frames(1);
    EXPECT_EQ(s->OneShotCount(), 2);
    // The clip and two shots each hold a voice of their own.
    EXPECT_EQ(Voices(), 3);
    Frames(9); // the first shot ends at 15 frames
    EXPECT_EQ(s->OneShotCount(), 1);
    // The second shot began 6 frames after the first, so it has now run 1 + 9 + 6 = 16 frames, one
    // past its 15. The clip has used only 22 of its 60.
    Frames(6);
    EXPECT_EQ(s->OneShotCount(), 0);
    EXPECT_TRUE(s->IsPlaying()); // the clip itself goes on
    EXPECT_EQ(Voices(), 1);
}

TEST_F(AudioScene, AOneShotAloneCountsAsPlayingAndStopEndsIt) {
    // With no clip on the source, the playing flag can only come from the one-shot.
    AudioSource* s = Source("sfx", nullptr);
    s->PlayOneShot(ToneClip(0.5));
    EXPECT_TRUE(s->IsPlaying());
    Frames(10);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Voices(), 0);
}

TEST_F(AudioScene, SoundRunsInRealTimeWhileGameTimeStands) {
    AudioSource* s = Source("sfx", ToneClip(0.5));
    engine.time.timeScale = 0;
    s->Play();
    // 30 frames are the full 0.5 s of the clip, although the time scale of 0 keeps game time from
    // moving.
    Frames(30);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioScene, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
    AudioSource* s = Source("engine", ToneClip(1.0), true);
    EXPECT_TRUE(s->IsPlaying()); // it had a clip when it became enabled
    Frames(30);
    s->gameObject->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    Frames(1);
    EXPECT_EQ(Voices(), 0);
    // Enabling starts the clip from the beginning; the half second played before the object was
    // switched off is not resumed.
    s->gameObject->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->PlaybackTime(), 0.f);
}

TEST_F(AudioScene, ADisabledSourceDoesNotPlay) {
    // The capture must exist before the calls it watches. Playing on a disabled source is quietly
    // ignored, unlike playing without a clip, which logs an error.
    Log::Capture capture;
    AudioSource* s = Source("sfx", ToneClip(1.0));
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(ToneClip(0.2));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(capture.Lines(Log::Channel::Error).empty());
}

TEST_F(AudioScene, MissingClipsAreReported) {
    Log::Capture capture;
    AudioSource* s = Source("sfx", nullptr);
    for (int i = 0; i < 5; ++i)
        s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(capture.Count(Log::Channel::Error, "has no clip"), 1); // once per source, not per try
    EXPECT_EQ(capture.Count(Log::Channel::Error, "without a clip"), 1);
}

TEST_F(AudioScene, AnotherClipStopsTheOneThatPlays) {
    AudioSource* s = Source("music", ToneClip(1.0));
    s->Play();
    Frames(5);
    s->clip = ToneClip(2.0, "other");
    // The swap is checked after a frame has run. The new clip does not take over by itself; the
    // source simply stops.
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioScene, SeekingMovesTheClock) {
    AudioSource* s = Source("music", ToneClip(1.0));
    s->Play();
    s->SetPlaybackTime(0.9f);
    // Five frames bring 0.9 s to about 0.983, and the sixth reaches 1.0 and ends the clip.
    Frames(5);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    s->SetPlaybackTime(-3); // out of range: taken as the start
    EXPECT_EQ(s->PlaybackTime(), 0.f);
}

TEST_F(AudioScene, ZeroPitchHoldsTheClip) {
    AudioSource* s = Source("sfx", ToneClip(1.0));
    s->pitch = 0;
    s->Play();
    // Each frame adds dt times 0, so even twice the clip's length leaves it at the start, still
    // playing.
    Frames(120);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->PlaybackTime(), 0.f);
}

TEST_F(AudioScene, DestroyedSourceReleasesItsVoices) {
    AudioSource* s = Source("sfx", ToneClip(1.0));
    s->Play();
    s->PlayOneShot(ToneClip(1.0));
    Frames(1);
    EXPECT_EQ(Voices(), 2);
    // The source goes away with its object by the end of the next frame, so the pointer must not
    // be used after that; only the voice count is read.
    engine.Destroy(s->gameObject);
    Frames(1);
    EXPECT_EQ(Voices(), 0);
    Frames(1); // and the system forgets it without touching it
}

TEST_F(AudioScene, DestroyWhenFinishedRemovesTheObjectAfterTheLastSound) {
    AudioSource* s = Source("pop", ToneClip(0.5));
    s->destroyWhenFinished = true;
    // The reference turns false once the object is gone, which makes it the way to look after the
    // last frame, when the raw source pointer may no longer be followed.
    Ref<GameObject> holder(s->gameObject);
    s->Play();
    Frames(29);
    EXPECT_TRUE(holder);
    Frames(1);
    EXPECT_FALSE(holder);
}

} // namespace
