#pragma once
// Stands in for the platform's daily and timed rewards package.
//
// The calendar: seven days of prizes, one claim per calendar day (the local date of the
// package's clock). Claiming on the day after the last claim moves on to the next day of the
// week (after the seventh, back to the first); a day or more missed starts the week again.
// The date of the last claim is saved, and nothing is granted while the clock shows that date
// or one before it, so a clock set back, or forward and back, never grants a day twice. The
// grant (the game's coins) and the calendar's own bookkeeping are written in one store
// transaction: a game killed in between has either both or neither.
//
// The timed rewards: each one can be claimed again a set time after its last claim.
//
// The clock is a slot that tests replace. Main thread only.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PreferenceStore;
class StoreTransaction;

struct DailyRewardsSettings {
    std::array<int32_t, 7> calendar{100, 200, 300, 500, 800, 1200, 2000}; // coins of days 1 to 7
    std::vector<int32_t> timedSeconds{3600, 4 * 3600, 12 * 3600};         // wait after each claim
};

class DailyRewardsSdk {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Writes what the player wins, inside the calendar's transaction.
    using DailyGrant = std::function<void(StoreTransaction&, int32_t day, int32_t reward)>;
    using TimedGrant = std::function<void(int32_t index)>;

    enum class Claim {
        Granted,
        AlreadyToday, // claimed on this date already
        ClockBehind,  // the clock shows a date before the last claim
        NotReady,     // a timed reward still waiting
        NoSuchReward,
        NoGrant, // the game has not said how to grant
        Failed   // the grant cancelled or threw: nothing changed
    };

    struct Calendar {
        int32_t day = 0;        // the day of the week (0 to 6) the next claim grants
        bool claimable = false; // today may claim it
        bool clockBehind = false;
        int32_t claimedThisWeek = 0; // days of the current week claimed (0 to 7)
    };

    static DailyRewardsSdk& Shared();

    void Configure(const DailyRewardsSettings& s) { settings = s; }
    const DailyRewardsSettings& Settings() const { return settings; }
    // None: the system clock.
    void SetClock(Clock c) { clock = std::move(c); }
    // None: PreferenceStore::Current().
    void SetStore(PreferenceStore* s) { store = s; }
    void SetDailyGrant(DailyGrant grant, std::function<void()> afterGrant = {});
    void SetTimedGrant(TimedGrant grant) { timedGrant = std::move(grant); }

    std::chrono::system_clock::time_point Now() const;
    // The local date of the clock, as days since 1970-01-01.
    int32_t Today() const;
    Calendar State() const;
    Claim ClaimDaily();

    // Seconds until timed reward `index` may be claimed (0: now); -1 when there is no such one.
    int64_t SecondsUntilTimed(int32_t index) const;
    Claim ClaimTimed(int32_t index);

    static const char* Describe(Claim c);

    // The package's own saved keys.
    static constexpr const char* LastClaimDayKey = "DailyRewards.LastClaimDay";
    static constexpr const char* LastClaimIndexKey = "DailyRewards.LastClaimIndex";
    static std::string TimedClaimKey(int32_t index);

private:
    PreferenceStore& Store() const;
    int64_t NowSeconds() const;

    DailyRewardsSettings settings;
    Clock clock;
    PreferenceStore* store = nullptr;
    DailyGrant dailyGrant;
    std::function<void()> afterGrant;
    TimedGrant timedGrant;
};
