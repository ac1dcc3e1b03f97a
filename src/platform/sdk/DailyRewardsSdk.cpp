/*
 * Decides when the daily and timed rewards may be claimed, from claim times saved in the
 * preference store and the current clock. State and SecondsUntilTimed only read, for display;
 * ClaimDaily and ClaimTimed check again inside a store transaction before they write. The daily
 * rules thus stand in both State and ClaimDaily and must change together. Daily rewards count
 * local calendar days, while timed ones count seconds since the epoch.
 */
#include "platform/sdk/DailyRewardsSdk.h"

#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <exception>
#include <optional>

namespace {

// Cannot clash with a saved day from 1970 onwards, as those numbers start at 0.
constexpr int32_t Absent = -1;

// A saved claim time in seconds; none when absent, or unreadable (logged).
std::optional<int64_t> SavedSeconds(const std::string& key, const std::string& text) {
    if (text.empty()) return std::nullopt;
    int64_t v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The second test refuses trailing characters, so "12x" is unreadable rather than 12.
    if (error != std::errc() || end != text.data() + text.size()) {
        Log::Error("rewards: the saved time \"", text, "\" under ", key,
                   " is not a number; that reward counts as ready");
        return std::nullopt;
    }
    return v;
}

} // namespace

DailyRewardsSdk& DailyRewardsSdk::Shared() {
    static DailyRewardsSdk shared;
    return shared;
}

PreferenceStore& DailyRewardsSdk::Store() const {
    return store ? *store : PreferenceStore::Current();
}

void DailyRewardsSdk::SetDailyGrant(DailyGrant grant, std::function<void()> after) {
    // The grant runs inside the claim's transaction; `after` runs once that has been committed.
    dailyGrant = std::move(grant);
    afterGrant = std::move(after);
}

std::string DailyRewardsSdk::TimedClaimKey(int32_t index) {
    // Part of the saved data: with another prefix, earlier claims would not be found and each
    // reward would count as ready.
    return "TimedRewards.LastClaim." + std::to_string(index);
}

std::chrono::system_clock::time_point DailyRewardsSdk::Now() const {
    return clock ? clock() : std::chrono::system_clock::now();
}

int64_t DailyRewardsSdk::NowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

int32_t DailyRewardsSdk::Today() const {
    std::time_t now = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // Turns the local date into days since 1 January 1970, so 2 January 1970 is 1. Neighbouring
    // dates differ by exactly 1 even when a clock change makes a day 23 or 25 hours long. The tm
    // fields count years from 1900 and months from 0.
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    return static_cast<int32_t>(sys_days(date).time_since_epoch().count());
}

DailyRewardsSdk::Calendar DailyRewardsSdk::State() const {
    const PreferenceStore& s = Store();
    const int32_t last = s.GetInt(LastClaimDayKey, Absent);
    // Clamped so that a damaged value still gives a day of the week: 9 becomes 6.
    const int32_t lastIndex = std::clamp(s.GetInt(LastClaimIndexKey, 0), 0, 6);
    const int32_t today = Today();
    Calendar c;
    if (last == Absent) {
        c.claimable = true;
    } else if (today < last) {
        c.clockBehind = true;
        c.day = (lastIndex + 1) % 7;
        c.claimedThisWeek = lastIndex + 1;
    } else if (today == last) {
        // After the seventh prize (index 6) this gives day 0 with 7 claimed, so the full week
        // stays marked until the date changes.
        c.day = (lastIndex + 1) % 7;
        c.claimedThisWeek = lastIndex + 1;
    } else if (today == last + 1) {
        c.claimable = true;
        c.day = (lastIndex + 1) % 7;
        // The day after index 2 gives day 3 with 3 claimed; after index 6 a new week starts, so
        // the count drops to 0.
        c.claimedThisWeek = c.day == 0 ? 0 : lastIndex + 1;
    } else {
        c.claimable = true; // a day missed: the week starts again
    }
    return c;
}

DailyRewardsSdk::Claim DailyRewardsSdk::ClaimDaily() {
    if (!dailyGrant) {
        Log::Error("rewards: the calendar has no way to grant its prizes; nothing was claimed");
        return Claim::NoGrant;
    }
    // Stands if the transaction ends without the decision below being reached.
    Claim result = Claim::Failed;
    bool committed = false;
    try {
        committed = Store().Transaction([&](StoreTransaction& t) {
            // Decided on the latest saved claim, under the store's write lock: another copy of the
            // game claiming at the same moment cannot make this one claim the same day again.
            const int32_t last = t.GetInt(LastClaimDayKey, Absent);
            const int32_t lastIndex = std::clamp(t.GetInt(LastClaimIndexKey, 0), 0, 6);
            const int32_t today = Today();
            if (last != Absent && today <= last) {
                result = today == last ? Claim::AlreadyToday : Claim::ClockBehind;
                t.Cancel();
                return;
            }
            // With index 6 claimed on day 100, day 101 wraps to 0; with index 2, it gives 3. A
            // claim on day 103 has missed days and starts again at 0.
            const int32_t day = last != Absent && today == last + 1 ? (lastIndex + 1) % 7 : 0;
            // The grant gets the same transaction, so prize and claim are saved together. It comes
            // before the claim is written, and an exception from it ends in the catch below as
            // Failed.
            dailyGrant(t, day, settings.calendar[static_cast<size_t>(day)]);
            t.SetInt(LastClaimDayKey, today);
            t.SetInt(LastClaimIndexKey, day);
            result = Claim::Granted;
        });
    } catch (const std::exception& e) {
        Log::Error("rewards: the calendar's grant failed (", e.what(), "); nothing was claimed");
        return Claim::Failed;
    }
    // A refusal keeps its own reason; a grant that could not be committed is reported as Failed.
    if (!committed) return result == Claim::Granted ? Claim::Failed : result;
    if (result == Claim::Granted && afterGrant) afterGrant();
    return result;
}

int64_t DailyRewardsSdk::SecondsUntilTimed(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= settings.timedSeconds.size()) return -1;
    const std::string key = TimedClaimKey(index);
    std::optional<int64_t> last = SavedSeconds(key, Store().GetString(key));
    if (!last) return 0;
    // Claimed at 1000 with a cooldown of 600, the reward is ready at 1600; at 1200 this returns
    // 400.
    const int64_t readyAt = *last + settings.timedSeconds[static_cast<size_t>(index)];
    const int64_t now = NowSeconds();
    return now >= readyAt ? 0 : readyAt - now;
}

DailyRewardsSdk::Claim DailyRewardsSdk::ClaimTimed(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= settings.timedSeconds.size()) {
        Log::Error("rewards: there is no timed reward ", index);
        return Claim::NoSuchReward;
    }
    const std::string key = TimedClaimKey(index);
    const int64_t cooldown = settings.timedSeconds[static_cast<size_t>(index)];
    bool ready = false;
    Store().Transaction([&](StoreTransaction& t) {
        // Read again inside the transaction, because the wait shown on screen may rest on an older
        // claim.
        std::optional<int64_t> last = SavedSeconds(key, t.GetString(key));
        const int64_t now = NowSeconds();
        ready = !last || now >= *last + cooldown;
        if (!ready) {
            t.Cancel();
            return;
        }
        t.SetString(key, std::to_string(now));
    });
    if (!ready) return Claim::NotReady;
    // Gets only the index and runs after the transaction has ended, so unlike the daily grant it
    // cannot add to that save.
    if (timedGrant) timedGrant(index);
    return Claim::Granted;
}

const char* DailyRewardsSdk::Describe(Claim c) {
    switch (c) {
    case Claim::Granted:
        return "granted";
    case Claim::AlreadyToday:
        return "already claimed today";
    case Claim::ClockBehind:
        return "the clock is behind the last claim";
    case Claim::NotReady:
        return "not ready yet";
    case Claim::NoSuchReward:
        return "no such reward";
    case Claim::NoGrant:
        return "no grant";
    case Claim::Failed:
        return "failed";
    }
    // Reached only by a value outside the enum.
    return "?";
}
