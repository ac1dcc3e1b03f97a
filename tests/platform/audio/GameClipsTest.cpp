/*
 * Compares the game's sounds with a table of expected lengths, and checks how clips are made from
 * samples. Most tests walk the table: every clip must be finite and reasonably loud, looping ones
 * must join end to start, and the others must begin and end near silence. Comparing the table with
 * the library's own list makes a clip added there fail until it has a row here. The remaining
 * tests cover clips whose samples are made on first read, and sample data that is refused or
 * repaired.
 */
#include "content/audio/GameClips.h"
#include "content/audio/MusicLoops.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

struct ClipLength {
    const char* name;
    double seconds;
    // Chooses which check of the clip's ends applies: the seam test for loops, the silence test
    // for the rest.
    bool loops;
};

// The length of music_ride_2 stays an expression because it is not a round number: 16 * 60 / 140
// is about 6.857 seconds.
const ClipLength Clips[] = {
    {"click", 0.05, false},      {"coin", 0.35, false},          {"pickup", 0.4, false},
    {"heart", 0.6, false},       {"crash", 0.9, false},          {"nitro", 1.2, false},
    {"beep", 0.12, false},       {"whoosh", 0.45, false},        {"countdown", 4.0, false},
    {"engine_loop", 1.0, true},  {"music_ride_1", 8.0, true},    {"music_ride_2", 16 * 60.0 / 140, true},
    {"music_menu_1", 9.6, true}, {"car_engine_loop", 1.0, true}, {"diesel_engine_loop", 1.0, true},
};

TEST(GameClips, EveryClipHasItsLengthAndIsCleanSound) {
    for (const ClipLength& c : Clips) {
        SCOPED_TRACE(c.name);
        AudioClipPtr clip = GameClips::Get(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), c.name);
        // A clip holds whole frames, so its length may differ from the wanted one by up to one
        // frame.
        EXPECT_NEAR(clip->Length(), c.seconds, 1.0 / clip->SampleRate());
        float peak = 0;
        bool finite = true;
        for (int64_t i = 0; i < clip->Frames(); ++i) {
            float s = clip->Sample(i);
            // Tracked apart from the peak, because std::max(peak, NaN) keeps the old peak and a
            // NaN would go unnoticed. The flag also gives one failure per clip instead of one per
            // sample.
            finite &= std::isfinite(s);
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 0.95f); // headroom: no clipping after conversion to 16 bits
        EXPECT_GE(peak, 0.5f);  // and not near-silent
    }
}

TEST(GameClips, EveryNameIsListedAndEveryListedNameIsChecked) {
    std::vector<std::string> names = GameClips::Names();
    // Equal counts, together with every row being found below, mean that neither list has a name
    // the other lacks.
    EXPECT_EQ(names.size(), std::size(Clips));
    for (const ClipLength& c : Clips)
        EXPECT_TRUE(GameClips::Has(c.name)) << c.name;
}

// A loop is seamless when the step from its last sample into its first is no bigger than the
// steps the sound takes just before and just after (a seam would stand out as a click).
TEST(GameClips, LoopsRunFromTheirEndIntoTheirStartWithoutASeam) {
    for (const ClipLength& c : Clips) {
        if (!c.loops) continue;
        SCOPED_TRACE(c.name);
        AudioClipPtr clip = GameClips::Get(c.name);
        int64_t last = clip->Frames() - 1;
        float seam = std::fabs(clip->Sample(0) - clip->Sample(last));
        float before = std::fabs(clip->Sample(last) - clip->Sample(last - 1));
        float after = std::fabs(clip->Sample(1) - clip->Sample(0));
        // The allowance is twice the larger neighbouring step, plus 0.002 so that a loop joining
        // at a nearly flat spot, where both steps are close to zero, does not fail over a tiny
        // difference.
        EXPECT_LE(seam, 2 * std::max(before, after) + 0.002f);
    }
}

TEST(GameClips, ShortSoundsStartAndEndInSilence) {
    for (const ClipLength& c : Clips) {
        if (c.loops) continue;
        SCOPED_TRACE(c.name);
        AudioClipPtr clip = GameClips::Get(c.name);
        // A sound that began or ended far from zero would jump from or to silence, which is heard
        // as a click.
        EXPECT_LT(std::fabs(clip->Sample(0)), 0.05f);
        EXPECT_LT(std::fabs(clip->Sample(clip->Frames() - 1)), 0.05f);
    }
}

TEST(GameClips, RideHasTwoMusicLoopsAndClipsAreMadeOnce) {
    Engine engine; // keeps the clips
    auto ride = GameClips::Music("music_ride_");
    ASSERT_EQ(ride.size(), 2u);
    EXPECT_EQ(ride[0]->Name(), "music_ride_1");
    EXPECT_EQ(GameClips::Music("music_menu_").size(), 1u);
    EXPECT_TRUE(GameClips::Music("coin").empty()); // only music answers
    // Compares the pointers, so the second request must return the very same clip and not an equal
    // copy.
    EXPECT_EQ(GameClips::Get("coin"), GameClips::Get("coin"));
}

TEST(GameClips, MusicIsComposedOnlyWhenFirstRead) {
    AudioClipPtr loop = MusicLoops::Ride2();
    ASSERT_NE(loop, nullptr);
    // Has to come before any sample is read, since the read below is what makes the music.
    EXPECT_FALSE(loop->Made());
    EXPECT_NEAR(loop->Length(), 16 * 60.0 / 140, 1.0 / loop->SampleRate()); // known before it is made
    float first = loop->Sample(1000);
    EXPECT_TRUE(loop->Made());
    EXPECT_EQ(loop->SampleFormat(), AudioClip::Format::Int16);
    EXPECT_EQ(MusicLoops::Ride2()->Sample(1000), first); // the same tune every time
}

TEST(AudioClipInput, ADeferredClipIsMadeOnceByWhoeverReadsFirst) {
    std::atomic<int> made{0};
    // The callback returns 500 samples of 16384, and 16384 / 32768 is exactly 0.5, so the readers
    // can compare without a tolerance.
    AudioClipPtr clip = AudioClip::Deferred("tone", 1, 1000, 500, [&] {
        ++made;
        return std::vector<int16_t>(500, 16384);
    });
    ASSERT_NE(clip, nullptr);
    std::vector<std::thread> readers;
    // Atomic because four threads add to it. Each adds 1 if it saw the finished sample, so 4 means
    // that no reader got in before the samples were ready.
    std::atomic<int> right{0};
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] { right += clip->Sample(499) == 0.5f; });
    // Joined before the counters are read, and before the clip and counters the threads refer to
    // go out of scope.
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(right.load(), 4);

    Log::Capture capture;
    // Two channels of 10 frames need 20 samples but the callback gives 6, enough for frames 0 to
    // 2. Frame 9 is therefore silence, and the shortfall is logged.
    AudioClipPtr shortOne =
        AudioClip::Deferred("short", 2, 1000, 10, [] { return std::vector<int16_t>(6, 100); });
    ASSERT_NE(shortOne, nullptr);
    EXPECT_EQ(shortOne->Int16Samples().size(), 20u); // padded with silence to whole frames
    EXPECT_EQ(shortOne->Sample(9, 1), 0.f);
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "short"));
    // A clip of zero frames is refused outright, without becoming a clip that is made later.
    EXPECT_EQ(AudioClip::Deferred("none", 1, 1000, 0, [] { return std::vector<int16_t>{}; }), nullptr);
}

TEST(GameClips, AnUnknownNameIsReported) {
    Log::Capture capture;
    EXPECT_EQ(GameClips::Get("kazoo"), nullptr);
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "kazoo"));
}

TEST(AudioClipInput, BadPcmIsRefusedWithAReason) {
    Log::Capture capture;
    // Four refusals, each adding one error: six channels, a sample rate of zero, 3 samples that do
    // not divide into stereo frames, and no samples at all.
    EXPECT_EQ(AudioClip::FromInt16("six", 6, 44100, std::vector<int16_t>(12)), nullptr);
    EXPECT_EQ(AudioClip::FromInt16("rate", 1, 0, std::vector<int16_t>(12)), nullptr);
    EXPECT_EQ(AudioClip::FromInt16("odd", 2, 44100, std::vector<int16_t>(3)), nullptr);
    EXPECT_EQ(AudioClip::FromFloat("empty", 1, 44100, {}), nullptr);
    EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 4u);

    // A NaN sample does not refuse the clip but is replaced by silence. Index 5 lies past the
    // three samples and reads as silence too.
    AudioClipPtr nan = AudioClip::FromFloat("nan", 1, 100, {0.5f, std::nanf(""), 2.f});
    ASSERT_NE(nan, nullptr);
    EXPECT_EQ(nan->Sample(1), 0.f);
    EXPECT_EQ(nan->ToInt16()[2], 32767); // over-range samples are clamped on conversion
    EXPECT_EQ(nan->Sample(5), 0.f);
}

TEST(AudioClipInput, StereoLengthCountsFrames) {
    // The 4000 values are interleaved, so two channels give 2000 frames, which at 1000 a second
    // last 2 seconds.
    AudioClipPtr clip = AudioClip::FromInt16("stereo", 2, 1000, std::vector<int16_t>(4000, 1000));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), 2000);
    EXPECT_DOUBLE_EQ(clip->Length(), 2.0);
    EXPECT_NEAR(clip->Sample(10, 1), 1000 / 32768.f, 1e-6f);
}

} // namespace
