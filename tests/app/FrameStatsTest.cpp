// The frame figures of --frame-stats: the median frame rate they report, and memory that stays
// the same however many frames a run has.

#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer runtime (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes handed out by the allocator and not yet freed.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

TEST(FrameStats, MemoryStaysTheSameOverAMillionFrames) {
    for (bool keep : {true, false}) {
        size_t before = HeapInUse();
        auto stats = std::make_unique<FrameStats>(keep);
        for (int i = 0; i < 1'000'000; ++i) {
            stats->FrameDone();
            stats->Add(1e-5 * (1 + i % 5000)); // spread over many bins too
        }
        size_t held = HeapInUse() - before;
        EXPECT_LT(held, 64u * 1024) << "keeping frame times: " << keep;
        EXPECT_EQ(stats->Frames(), 1'000'000);
    }
}

TEST(FrameStats, TheMedianFrameRateIsWithinAQuarterOfAPercent) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, int>> frames; // frame time in seconds, how many
        double medianFps;
    };
    const Case cases[] = {
        {"steady 60 fps", {{1.0 / 60, 1000}}, 60},
        {"headless, tens of thousands a second", {{1.0 / 58000, 9000}, {1.0 / 20000, 1000}}, 58000},
        {"hitches do not move it", {{1.0 / 60, 1000}, {0.5, 400}, {2e-7, 10}}, 60},
        {"of an even count, the upper of the two middle ones", {{0.01, 2}, {0.04, 2}}, 25},
        {"one frame", {{0.02, 1}}, 50},
    };
    for (const Case& c : cases) {
        FrameStats stats(true);
        for (const auto& [seconds, count] : c.frames)
            for (int i = 0; i < count; ++i)
                stats.Add(seconds);
        ASSERT_GT(stats.MedianSeconds(), 0) << c.what;
        EXPECT_NEAR(1 / stats.MedianSeconds(), c.medianFps, c.medianFps * 0.0025) << c.what;
    }
}

TEST(FrameStats, TheJsonLineCountsEveryFrame) {
    FrameStats none(true);
    EXPECT_NE(none.Json(false).find("\"frames\":0,\"median_fps\":0,"), std::string::npos) << none.Json(false);

    FrameStats stats(true);
    for (int i = 0; i < 5; ++i)
        stats.FrameDone();
    std::string json = stats.Json(true);
    EXPECT_EQ(json.rfind("{\"windowed\":true,\"frames\":5,\"median_fps\":", 0), 0u) << json;
    for (const char* key : {"\"first_frame_s\":", "\"rss_mib\":"})
        EXPECT_NE(json.find(key), std::string::npos) << json;

    FrameStats counting(false);
    for (int i = 0; i < 5; ++i)
        counting.FrameDone();
    EXPECT_NE(counting.Json(false).find("\"frames\":5,\"median_fps\":0,"), std::string::npos);
}

} // namespace
