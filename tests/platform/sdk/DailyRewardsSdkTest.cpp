// The daily calendar's day rule under a clock that moves both ways, the grant and the
// calendar's bookkeeping saved together even when the game is killed in between, and the
// timed rewards' waits.

#include "platform/sdk/DailyRewardsSdk.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"
#include "platform/store/TempDirectory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <stdexcept>

namespace {

using Claim = DailyRewardsSdk::Claim;
using TimePoint = std::chrono::system_clock::time_point;

// Local time on day `day` after 10 March 2026, at `hour`:`minute`.
TimePoint At(int day, int hour, int minute = 0) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 10 + day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

struct DailyRewardsTest : ::testing::Test {
    TempDirectory dir;
    std::unique_ptr<PreferenceStore> store = Open();
    DailyRewardsSdk rewards;
    TimePoint now = At(0, 12);
    std::vector<int32_t> grantedDays;

    DailyRewardsTest() {
        rewards.SetClock([this] { return now; });
        rewards.SetStore(store.get());
        Grant(rewards, {});
    }
    std::unique_ptr<PreferenceStore> Open() {
        auto opened = PreferenceStore::Open(dir.Path());
        EXPECT_TRUE(opened.Ok()) << opened.error;
        return std::move(opened.store);
    }
    void Reopen() {
        store.reset();
        store = Open();
        rewards.SetStore(store.get());
    }
    // The coins go to "Currency"; `between` runs after the coins were written, before the
    // calendar's own keys are.
    void Grant(DailyRewardsSdk& r, std::function<void()> between, std::function<void()> after = {}) {
        r.SetDailyGrant(
            [this, between](StoreTransaction& t, int32_t day, int32_t reward) {
                t.AddInt("Currency", reward);
                grantedDays.push_back(day);
                if (between) between();
            },
            std::move(after));
    }
    // Runs a claim in a child process on the same saved data; the child is killed by `kill`.
    void ClaimInKilledChild(TimePoint when, bool killBeforeCommit) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto opened = PreferenceStore::Open(dir.Path());
            if (!opened.Ok()) _exit(3);
            DailyRewardsSdk r;
            r.SetStore(opened.store.get());
            r.SetClock([when] { return when; });
            auto die = [] { raise(SIGKILL); };
            if (killBeforeCommit)
                Grant(r, die);
            else
                Grant(r, {}, die);
            r.ClaimDaily();
            _exit(4); // never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with " << status;
    }
};

TEST_F(DailyRewardsTest, OneClaimPerCalendarDayWhicheverWayTheClockMoves) {
    struct Step {
        int day, hour;
        Claim expected;
        int32_t grantedDay; // the week's day granted, when one is
        int32_t coins;      // the balance after the step
    };
    // Prizes of days 1 to 7: 100, 200, 300, 500, 800, 1200, 2000.
    const Step steps[] = {
        {0, 12, Claim::Granted, 0, 100},      {0, 23, Claim::AlreadyToday, -1, 100},
        {1, 0, Claim::Granted, 1, 300}, // just after midnight: the next day of the week
        {0, 12, Claim::ClockBehind, -1, 300}, {1, 20, Claim::AlreadyToday, -1, 300},
        {6, 9, Claim::Granted, 0, 400},      // days missed (or the clock set forward): the week starts again
        {2, 9, Claim::ClockBehind, -1, 400}, // and back: the days in between are not granted
        {5, 9, Claim::ClockBehind, -1, 400},  {6, 22, Claim::AlreadyToday, -1, 400},
        {7, 8, Claim::Granted, 1, 600},
    };
    for (const Step& s : steps) {
        now = At(s.day, s.hour);
        grantedDays.clear();
        EXPECT_EQ(rewards.ClaimDaily(), s.expected) << "day " << s.day << " " << s.hour << ":00";
        EXPECT_EQ(grantedDays, s.grantedDay < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{s.grantedDay})
            << "day " << s.day;
        EXPECT_EQ(store->GetInt("Currency"), s.coins) << "day " << s.day;
        EXPECT_EQ(rewards.State().claimable, false) << "day " << s.day;
    }
    // And after a restart the calendar still knows.
    Reopen();
    EXPECT_EQ(rewards.ClaimDaily(), Claim::AlreadyToday);
}

TEST_F(DailyRewardsTest, SevenDaysInARowGoThroughTheWeekAndStartItAgain) {
    std::vector<int32_t> days;
    for (int d = 0; d < 9; ++d) {
        now = At(d, 18);
        EXPECT_TRUE(rewards.State().claimable);
        EXPECT_EQ(rewards.ClaimDaily(), Claim::Granted);
    }
    EXPECT_EQ(grantedDays, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 0, 1}));
    EXPECT_EQ(store->GetInt("Currency"), 100 + 200 + 300 + 500 + 800 + 1200 + 2000 + 100 + 200);
    DailyRewardsSdk::Calendar c = rewards.State();
    EXPECT_EQ(c.day, 2);
    EXPECT_EQ(c.claimedThisWeek, 2);
}

TEST_F(DailyRewardsTest, AKillBetweenTheGrantAndItsBookkeepingNeitherGrantsTwiceNorLosesIt) {
    // Killed after the coins were written, before the calendar's keys: neither is saved.
    store.reset();
    ClaimInKilledChild(At(0, 12), true);
    Reopen();
    EXPECT_EQ(store->GetInt("Currency"), 0);
    EXPECT_FALSE(store->HasKey(DailyRewardsSdk::LastClaimDayKey));
    EXPECT_EQ(rewards.ClaimDaily(), Claim::Granted); // so the day is still there to claim
    EXPECT_EQ(store->GetInt("Currency"), 100);

    // Killed just after the claim was saved: both are there, and the day is not granted again.
    store.reset();
    ClaimInKilledChild(At(1, 12), false);
    Reopen();
    EXPECT_EQ(store->GetInt("Currency"), 300);
    now = At(1, 13);
    EXPECT_EQ(rewards.ClaimDaily(), Claim::AlreadyToday);
    EXPECT_EQ(store->GetInt("Currency"), 300);
}

TEST_F(DailyRewardsTest, AGrantThatFailsChangesNothing) {
    Grant(rewards, [] { throw std::runtime_error("the disk is gone"); });
    Log::Capture log;
    EXPECT_EQ(rewards.ClaimDaily(), Claim::Failed);
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "the disk is gone"));
    Reopen();
    EXPECT_EQ(store->GetInt("Currency"), 0);
    EXPECT_FALSE(store->HasKey(DailyRewardsSdk::LastClaimDayKey));
    Grant(rewards, {});
    EXPECT_EQ(rewards.ClaimDaily(), Claim::Granted);
    EXPECT_EQ(store->GetInt("Currency"), 100);

    DailyRewardsSdk ungranted;
    ungranted.SetStore(store.get());
    now = At(1, 12);
    ungranted.SetClock([this] { return now; });
    EXPECT_EQ(ungranted.ClaimDaily(), Claim::NoGrant);
}

TEST_F(DailyRewardsTest, ATimedRewardWaitsItsTimeAfterEachClaim) {
    std::vector<int32_t> claimed;
    rewards.SetTimedGrant([&](int32_t index) { claimed.push_back(index); });
    const int64_t wait = rewards.Settings().timedSeconds[1];
    EXPECT_EQ(rewards.SecondsUntilTimed(1), 0);
    EXPECT_EQ(rewards.ClaimTimed(1), Claim::Granted);
    EXPECT_EQ(rewards.SecondsUntilTimed(1), wait);
    EXPECT_EQ(rewards.ClaimTimed(1), Claim::NotReady);
    EXPECT_EQ(rewards.SecondsUntilTimed(0), 0); // each reward has its own wait

    now -= std::chrono::hours(30); // the clock set back
    EXPECT_EQ(rewards.ClaimTimed(1), Claim::NotReady);
    now += std::chrono::hours(30) + std::chrono::seconds(wait);
    EXPECT_EQ(rewards.SecondsUntilTimed(1), 0);
    EXPECT_EQ(rewards.ClaimTimed(1), Claim::Granted);
    EXPECT_EQ(rewards.ClaimTimed(3), Claim::NoSuchReward);
    EXPECT_EQ(rewards.SecondsUntilTimed(-1), -1);
    EXPECT_EQ(claimed, (std::vector<int32_t>{1, 1}));
}

} // namespace
