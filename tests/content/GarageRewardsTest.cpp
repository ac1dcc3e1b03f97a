// The garage's achievements screen and the daily rewards calendar, driven through their
// buttons as a player does.

#include "app/Presentation.h"
#include "content/Content.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AchievementsSdk.h"
#include "platform/sdk/DailyRewardsSdk.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The tests run text scripts against the real Garage scene: Run expands the `framed` shorthand,
// loads the script, then alternates one Advance of the runner with one engine frame until the
// script finishes or fails. A returned empty string means success, anything else is the runner's
// error. The preference store and the clock of the daily rewards are reached through global access
// points, so the constructor sets them up and the destructor puts them back. With the clock held
// at one moment, the day cannot change while a script runs.
struct GarageRewards : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    std::ostringstream out;

    GarageRewards() {
        PreferenceStore::SetCurrent(prefs.get());
        // An EXPECT is used because googletest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(AchievementsSdk::Shared().LoadFile(PR_SOURCE_DIR "/data/achievements.toml"));
        // Noon of a fixed day.
        DailyRewardsSdk::Shared().SetClock(
            [] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 20500 + 12)); });
        Content::Register(engine);
    }
    ~GarageRewards() override {
        // The shared object outlives this test, so the fixed clock is taken out again for whatever
        // runs next in the process. The store is likewise unset before `engine` and then `prefs`
        // are destroyed.
        DailyRewardsSdk::Shared().SetClock({});
        PreferenceStore::SetCurrent(nullptr);
    }

    // A line "framed BUTTON" becomes checks that BUTTON of the calendar's sheet shows its focus
    // frame and each of its other buttons does not.
    static std::string ExpandFramed(const std::string& text) {
        // These are paths below the calendar's sheet. A name after `framed` has to match one of
        // them exactly, otherwise all five checks expect a hidden frame.
        static const char* const Buttons[] = {"ClaimButton", "Gift1/ClaimButton", "Gift2/ClaimButton",
                                              "Gift3/ClaimButton", "CloseButton"};
        std::istringstream in(text);
        std::string line, script;
        while (std::getline(in, line)) {
            // Comparing at position 0 accepts the word only at the start of a line. Other lines
            // pass through unchanged, with the newline that getline removed put back.
            if (line.rfind("framed ", 0) != 0) {
                script += line + "\n";
                continue;
            }
            // Skips the seven characters of \"framed \". For \"framed CloseButton\" the loop below
            // writes five checks: true for CloseButton and false for the other four.
            const std::string framed = line.substr(7);
            for (const char* b : Buttons)
                script += "expect-value DailyRewardCalendar/Sheet/" + std::string(b) +
                          " FocusOutline shown == " + (framed == b ? "true" : "false") + "\n";
        }
        return script;
    }

    std::string Run(const std::string& text) {
        ScriptRunner runner{engine, *prefs, out};
        RegisterPresentationSteps(runner);
        if (!runner.LoadText(ExpandFramed(text), "rewards")) return runner.Error();
        // At 60 frames a second the limit of 5000 is about 83 seconds of game time, so a script
        // that waits forever cannot hang the test.
        for (int i = 0; i < 5000; ++i) {
            if (runner.Advance() != ScriptRunner::Status::Running) break;
            engine.Step(1.f / 60);
        }
        return runner.GetStatus() == ScriptRunner::Status::Done ? std::string() : runner.Error();
    }
};

// The balance shows who paid: 0 becomes 100 with the achievement and 200 with the first calendar
// day. It stays at 200 after a second Claim and after the timed gift. The achievements screen is
// reopened to show that the claim outlasts closing it. The gift buttons count from 1 and their
// rewards from 0, so Gift1 logs index 0.
TEST_F(GarageRewards, AchievementsAreClaimedOnceFromTheirScreenAndTheCalendarPaysItsDay) {
    const std::string failure = Run(R"(
load-scene Garage
click GarageCanvas/PolicyPanel/Card/AcceptButton
set-pref Currency int 0
set-pref isUnlocked1 int 1
click GarageCanvas/MainMenu/Card/AchievementsButton
frames 1
expect-active GarageCanvas/Achievements/AchievementsPanel true
expect-value GarageCanvas/Achievements/AchievementsPanel/Card/Grid/Achievement1/Header Text text == "First Ride"
expect-value GarageCanvas/Achievements/AchievementsPanel/Card/Grid/Achievement1/State Text text == "UNLOCKED"
expect-active GarageCanvas/Achievements/AchievementsPanel/Card/Grid/Achievement1/ClaimButton true
expect-active GarageCanvas/Achievements/AchievementsPanel/Card/Grid/Achievement2/ClaimButton false
expect-value GarageCanvas/Achievements/AchievementsPanel/Card/Grid/Achievement2/State Text text == "LOCKED"
click GarageCanvas/Achievements/AchievementsPanel/Card/Grid/Achievement1/ClaimButton
expect-pref Currency == 100
expect-pref isAchievementClaimed1 == 1
expect-active GarageCanvas/Achievements/AchievementsPanel/Card/Grid/Achievement1/ClaimButton false
expect-value GarageCanvas/Achievements/AchievementsPanel/Card/Grid/Achievement1/State Text text == "CLAIMED"
click GarageCanvas/Achievements/AchievementsPanel/Card/CloseButton
expect-active GarageCanvas/Achievements/AchievementsPanel false
click GarageCanvas/MainMenu/Card/AchievementsButton
frames 1
expect-active GarageCanvas/Achievements/AchievementsPanel/Card/Grid/Achievement1/ClaimButton false
key tap Escape
frames 1
expect-active GarageCanvas/Achievements/AchievementsPanel false
expect-active GarageCanvas/MainMenu true

click GarageCanvas/MainMenu/Card/DailyRewardButton
click GarageCanvas/DailyRewardPanel/Card/CalendarButton
frames 1
expect-value DailyRewardCalendar DailyRewardCalendarView claimable == true
click DailyRewardCalendar/Sheet/ClaimButton
expect-pref Currency == 200
expect-value DailyRewardCalendar DailyRewardCalendarView claimable == false
expect-value DailyRewardCalendar/Sheet/Day1/State/Label Text text == "CLAIMED"
# the button is off for the rest of the day, and a claim by other means pays nothing
call DailyRewardCalendar DailyRewardCalendarView Claim
expect-pref Currency == 200
expect-value DailyRewardCalendar DailyRewardCalendarView status == "Come back tomorrow for day 2."
click DailyRewardCalendar/Sheet/Gift1/ClaimButton
expect-log error "Claimed Time Reward With Index : 0"
# Escape closes the calendar first, then the panel under it
key tap Escape
frames 2
expect-active GarageCanvas/DailyRewardPanel true
key tap Escape
frames 1
expect-active GarageCanvas/DailyRewardPanel false
expect-pref Currency == 200
)");
    // The runner's output is added to the message, so a failed step can be read together with what
    // ran before it.
    EXPECT_EQ(failure, "") << out.str();
}

// The sheet is walked as three rows: CLAIM, the three gifts, then CLOSE. Moving up from CLOSE
// lands on Gift2 although the focus had come down from Gift3, so the last position is not
// remembered. Once CLAIM and Gift2 have been used, both are off and the same move lands on Gift1.
// The balance ends at 100 because the day pays and the timed gift adds no coins.
TEST_F(GarageRewards, TheKeysWalkTheCalendarWithTheFocusFramedAndNeverOnAButtonThatIsOff) {
    // After each step, `framed` names the one button whose focus frame shows.
    const std::string failure = Run(R"(
load-scene Garage
click GarageCanvas/PolicyPanel/Card/AcceptButton
set-pref Currency int 0
click GarageCanvas/MainMenu/Card/DailyRewardButton
click GarageCanvas/DailyRewardPanel/Card/CalendarButton
frames 1
framed ClaimButton
key tap Down
frames 1
framed Gift2/ClaimButton
key tap Left
frames 1
framed Gift1/ClaimButton
key tap Right
frames 1
key tap Right
frames 1
framed Gift3/ClaimButton
key tap Down
frames 1
framed CloseButton
key tap Up
frames 1
framed Gift2/ClaimButton
key tap Up
frames 1
framed ClaimButton
# Enter claims the day; CLAIM is off then, and the focus is on the nearest timed reward
key tap Return
frames 1
expect-pref Currency == 100
framed Gift2/ClaimButton
key tap Return
frames 1
expect-log error "Claimed Time Reward With Index : 1"
framed Gift1/ClaimButton
# up from the timed row, with CLAIM off, the focus stays where it is
key tap Up
frames 1
framed Gift1/ClaimButton
key tap Down
frames 1
framed CloseButton
key tap Up
frames 1
framed Gift1/ClaimButton
key tap Down
frames 1
key tap Return
frames 2
expect-active GarageCanvas/DailyRewardPanel true
# the calendar is gone: Escape now closes the panel under it
key tap Escape
frames 1
expect-active GarageCanvas/DailyRewardPanel false
expect-pref Currency == 100
)");
    EXPECT_EQ(failure, "") << out.str();
}

} // namespace
