/*
 * Exercises the checks that log a problem and leave the step, and the invariant check that stops a
 * debug build. Ride and Pedal hold the check sites, and the tests call them in loops and from
 * several threads, then count the lines a Log::Capture collected. Reports are remembered per site,
 * so the capture has to exist before the first failing call, and a new capture starts the count
 * afresh.
 */
#include "platform/log/Check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// One step of something that needs a wheel and a seat: it ends early without either.
bool Ride(const int* wheel, const int* seat, int& steps) {
    // The statement given as the second argument runs in Ride itself, so it can return a value.
    // The wheel is checked first: with both parts null the seat's site is not reached.
    PR_REQUIRE_OR(wheel, return false, "the bike has no wheel");
    PR_REQUIRE_OR(seat, return false, "the bike has no seat");
    ++steps;
    return true;
}

void Pedal(const int* crank, int& turns) {
    // PR_REQUIRE takes no statement and leaves a void function. The message parts are joined in
    // order, numbers included.
    PR_REQUIRE(crank, "the bike has no crank (turn ", turns, ")");
    ++turns;
}

TEST(DataChecks, EndTheStepEveryTimeButReportEachSiteOnceWithItsPlace) {
    Log::Capture capture;
    int part = 1, steps = 0, turns = 0;
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_FALSE(Ride(nullptr, &part, steps));
        EXPECT_FALSE(Ride(&part, nullptr, steps));
        Pedal(nullptr, turns);
    }
    EXPECT_TRUE(Ride(&part, &part, steps));
    Pedal(&part, turns);
    // The 200 failing rides in the loop returned before the increment, so just the good one
    // counts.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(turns, 1);

    std::vector<std::string> errors = capture.Lines(Log::Channel::Error);
    // 300 failing calls went through three sites, which leaves three lines, in the order the sites
    // first failed.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0],
                ::testing::MatchesRegex("tests/platform/log/CheckTest\\.cpp:[0-9]+: the bike has no wheel"));
    EXPECT_NE(errors[1].find("the bike has no seat"), std::string::npos);
    EXPECT_NE(errors[2].find("the bike has no crank (turn 0)"), std::string::npos);

    // A new capture sees each site's first report again.
    Log::Capture next;
    Ride(nullptr, &part, steps);
    Ride(nullptr, &part, steps);
    EXPECT_EQ(next.Count(Log::Channel::Error, "the bike has no wheel"), 1);
}

TEST(DataChecks, ASiteReachedFromManyThreadsWritesOneLine) {
    Log::Capture capture;
    std::vector<std::thread> riders;
    // Each thread gets its own counter, so the threads share nothing here but the check's site.
    // The vector keeps its size, so the references stay valid.
    std::vector<int> steps(8, 0);
    for (int& s : steps)
        riders.emplace_back([&s] {
            for (int i = 0; i < 500; ++i)
                Ride(nullptr, nullptr, s);
        });
    for (auto& t : riders)
        t.join();
    EXPECT_EQ(capture.Count(Log::Channel::Error, "the bike has no wheel"), 1);
    EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 1u);
}

TEST(BrokenInvariantDeathTest, StopsADebugBuildNamingItsPlaceTheConditionAndTheMessage) {
#ifdef NDEBUG
    GTEST_SKIP() << "a release build logs and goes on: see CheckReleaseTest.cpp";
#endif
    // This style runs the test binary again for the dying child instead of going on in a plain
    // fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int gears = -1;
    EXPECT_DEATH(PR_ASSERT(gears >= 0, "gears ", gears),
                 "tests/platform/log/CheckTest.cpp:[0-9]+: broken invariant \\(gears >= 0\\): gears -1");
}

TEST(BrokenInvariants, AHoldingOneIsTrueAndBuildsNoMessage) {
    Log::Capture capture;
    int built = 0;
    auto message = [&] {
        ++built;
        return "unused";
    };
    // The message arguments are evaluated when the condition fails and not before, so a costly
    // message costs nothing while the invariant holds.
    EXPECT_TRUE(PR_ASSERT(1 + 1 == 2, message()));
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(capture.Lines(Log::Channel::Error).empty());
}

} // namespace
