// Compiled with NDEBUG (see CMakeLists.txt), as the release build is.
#include "platform/log/Check.h"

#include <gtest/gtest.h>

namespace {

int Share(int coins, int riders) {
    // In this build a broken PR_ASSERT logs and yields false, so the return comes before the
    // division by zero.
    if (!PR_ASSERT(riders > 0, "sharing ", coins, " coins among ", riders)) return 0;
    return coins / riders;
}

TEST(BrokenInvariantsInRelease, AreLoggedOnceAndTheCallerFallsBack) {
    Log::Capture capture;
    EXPECT_EQ(Share(10, 0), 0);
    EXPECT_EQ(Share(12, 0), 0);
    EXPECT_EQ(Share(12, 3), 4);
    auto errors = capture.Lines(Log::Channel::Error);
    // Both failing calls reach the same site, so one line is kept, with the values of the first:
    // 10 coins, not 12.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("CheckReleaseTest.cpp:"), std::string::npos);
    EXPECT_NE(errors[0].find("broken invariant (riders > 0): sharing 10 coins among 0"), std::string::npos);
}

} // namespace
