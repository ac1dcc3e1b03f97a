// The notification service stand-in: its schedule lives in the saved data and outlives the
// game, what falls due while the game runs goes to the delivery, and a delivery that is
// missing or refuses is named once while the schedule stays.

#include "platform/sdk/NotificationService.h"
#include "platform/app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/DesktopNotifications.h"
#include "platform/sdk/NotificationSchedule.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A delivery whose answers the test chooses. An empty string means success; any other text is the
// problem the service is expected to log.
struct FakeDelivery : NotificationDelivery {
    std::string openProblem;
    std::string showProblem;
    std::string laterProblem; // reported once through TakeFailure
    std::vector<std::string> shown;

    std::string Open() override { return openProblem; }
    std::string Show(const ScheduledNotification& n) override {
        // Recorded before the answer is given, so `shown` also holds notifications that were then
        // refused.
        shown.push_back(n.title);
        return showProblem;
    }
    // Hands the problem over and leaves an empty string behind, so the next poll reports nothing
    // until a test sets it again.
    std::string TakeFailure() override { return std::exchange(laterProblem, std::string()); }
};

struct NotificationServiceTest : ::testing::Test {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folder.
    fs::path folder =
        fs::temp_directory_path() / ("pr-notify-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // 2027-01-15 08:00:00 UTC, which is why an hour later prints as 09:00:00Z below. Tests move
    // this value instead of waiting.
    NotificationTime now = NotificationTime(1'800'000'000s);

    // Cleared beforehand as well, because a run that was aborted never reached its destructor.
    NotificationServiceTest() { fs::remove_all(folder); }
    ~NotificationServiceTest() override { fs::remove_all(folder); }

    std::unique_ptr<PreferenceStore> OpenStore() {
        auto opened = PreferenceStore::Open(folder);
        EXPECT_TRUE(opened.Ok()) << opened.error;
        return std::move(opened.store);
    }
    // An initialised service in the running engine, on this test's clock.
    NotificationService* Service(std::shared_ptr<NotificationDelivery> delivery = nullptr) {
        // The setter is static, so the delivery is in place before the component is created and
        // initialised.
        if (delivery) NotificationService::SetDelivery(std::move(delivery));
        auto* service = GameObject::Create("Notifications")->AddComponent<NotificationService>();
        // Replaced before Initialize runs. The lambda reads `now` on each call, so a test that
        // changes `now` moves the service's time at once.
        service->clock = [this] { return now; };
        service->StartRoutine(service->Initialize({}));
        return service;
    }
    // Without `at` the notification is due at once; without `id` the service picks a free one.
    static GameNotification Note(std::string title, std::optional<NotificationTime> at,
                                 std::optional<int32_t> id = std::nullopt) {
        GameNotification n;
        n.Title = std::move(title);
        n.Body = "body";
        n.Group = "game_channel0";
        n.DeliveryTime = at;
        n.Id = id;
        return n;
    }
};

TEST_F(NotificationServiceTest, TheScheduleOutlivesTheGameUntilItIsCancelled) {
    {
        // The inner block ends the first launch: engine and store are destroyed before the same
        // folder is opened again, so what is read later can only come from the file.
        auto store = OpenStore();
        PreferenceStore::CurrentScope current(*store);
        Engine engine;
        NotificationService* service = Service();
        GameNotification full = Note("later", now + 3600s, 7);
        full.Body = "line one\nline\ttwo";
        full.SmallIcon = "icon_0";
        full.LargeIcon = "icon_1";
        full.BadgeNumber = 3;
        // Id 7 is scheduled, replaced by "soon", and replaced again by `full` on the last call.
        // The one without an id gets 1, so two entries remain out of four calls.
        service->ScheduleNotification(full).SetReschedule(true);
        service->ScheduleNotification(Note("soon", now + 60s, 7)); // the same id replaces
        service->ScheduleNotification(Note("first free id", now + 120s));
        service->ScheduleNotification(full);
        EXPECT_EQ(service->Scheduled().size(), 2u);
    }
    // Another launch reads them back from the file, in delivery order, every field kept.
    auto store = OpenStore();
    std::string problem;
    std::vector<ScheduledNotification> saved = NotificationSchedule::Saved(*store, problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].id, 1);
    EXPECT_EQ(saved[0].title, "first free id");
    EXPECT_EQ(saved[1].id, 7);
    EXPECT_EQ(saved[1].deliveryTime, now + 3600s);
    EXPECT_EQ(saved[1].smallIcon, "icon_0");
    EXPECT_EQ(saved[1].largeIcon, "icon_1");
    EXPECT_EQ(saved[1].badgeNumber, 3);
    EXPECT_FALSE(saved[1].reschedule); // scheduled again without it
    EXPECT_FALSE(saved[0].badgeNumber.has_value());
    // Fields are separated by tabs, so the newline and the tab inside the body are turned into
    // spaces; otherwise one notification would break into more lines or columns.
    EXPECT_EQ(NotificationSchedule::Line(saved[1]),
              "7\t2027-01-15T09:00:00Z\tgame_channel0\tlater\tline one line two");

    PreferenceStore::CurrentScope current(*store);
    Engine engine;
    NotificationService* service = Service();
    EXPECT_EQ(service->Scheduled().size(), 2u);
    service->CancelAllNotifications();
    EXPECT_TRUE(service->Scheduled().empty());
    // Cancelling everything removes the key itself instead of saving an empty list.
    EXPECT_FALSE(store->HasKey(NotificationSchedule::Key));
}

TEST_F(NotificationServiceTest, WhatFallsDueWhileTheGameRunsIsShownOnceAndLeavesTheSchedule) {
    auto store = PreferenceStore::OpenInMemory();
    PreferenceStore::CurrentScope current(*store);
    Engine engine;
    auto delivery = std::make_shared<FakeDelivery>();
    NotificationService* service = Service(delivery);
    service->ScheduleNotification(Note("past", now - 600s));
    service->ScheduleNotification(Note("no time: at once", std::nullopt));
    service->ScheduleNotification(Note("in a minute", now + 60s));
    engine.Step(0.1f);
    // A second step at the same `now` shows that what was delivered is not delivered again.
    engine.Step(0.1f);
    EXPECT_EQ(delivery->shown, (std::vector<std::string>{"past", "no time: at once"}));
    ASSERT_EQ(service->Scheduled().size(), 1u);
    // Only the clock moves past the 60 s mark; the step itself is 0.1 s. What is due is judged by
    // the service's clock, not by frame time.
    now += 61s;
    engine.Step(0.1f);
    EXPECT_EQ(delivery->shown.size(), 3u);
    EXPECT_TRUE(service->Scheduled().empty());
}

TEST_F(NotificationServiceTest, NothingIsMadeBeforeTheServiceIsInitialised) {
    auto store = PreferenceStore::OpenInMemory();
    PreferenceStore::CurrentScope current(*store);
    Engine engine;
    auto* service = GameObject::Create("Notifications")->AddComponent<NotificationService>();
    // Initialize only returns a routine. Its body does not run until StartRoutine, and it has
    // finished initialising by the time that call returns.
    auto initialize = service->Initialize({}); // made, not run
    EXPECT_FALSE(service->Initialized());
    EXPECT_FALSE(service->CreateNotification().has_value());
    service->StartRoutine(std::move(initialize));
    EXPECT_TRUE(service->Initialized());
    EXPECT_TRUE(service->CreateNotification().has_value());
}

// Every way of not showing a notification is one line at most; the schedule works on.
TEST_F(NotificationServiceTest, AMissingOrRefusingDeliveryIsNamedOnceAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::string openProblem, showProblem, laterProblem;
        bool desktopWithoutBus; // the real desktop delivery, DBUS_SESSION_BUS_ADDRESS unset
        bool headlessDefault;   // no delivery given, headless
        const char* line;       // expected in the log; empty: nothing at all
        Log::Channel channel;
    };
    const Case cases[] = {
        {"no daemon", "no daemon here", "", "", false, false, "notifications: no daemon here",
         Log::Channel::Plain},
        {"refuses", "", "refused", "", false, false, "notifications: refused", Log::Channel::Error},
        {"refuses later", "", "", "went away", false, false, "notifications: went away", Log::Channel::Error},
        {"no session bus", "", "", "", true, false, "there is no session bus", Log::Channel::Plain},
        {"headless", "", "", "", false, true, "", Log::Channel::Plain},
    };
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied into a string because unsetenv below may invalidate the pointer that getenv returned.
    std::optional<std::string> savedBus = bus ? std::optional<std::string>(bus) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = PreferenceStore::OpenInMemory();
        PreferenceStore::CurrentScope current(*store);
        Engine engine;
        // Starts before the service is created, so a problem reported while the delivery opens is
        // captured too.
        Log::Capture log;
        std::shared_ptr<NotificationDelivery> delivery;
        // Made for every case, even where it is not the delivery, so the loop below can set
        // laterProblem without checking.
        auto fake = std::make_shared<FakeDelivery>();
        fake->openProblem = c.openProblem;
        fake->showProblem = c.showProblem;
        if (c.desktopWithoutBus) {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
            delivery = std::make_shared<DesktopNotifications>("Pedal Rush");
        } else if (!c.headlessDefault) {
            delivery = fake;
        }
        NotificationService* service = Service(delivery);
        // Each round adds one notification that is due and one that is an hour away. Three rounds
        // give a repeated problem three chances to be logged, while one line at most is allowed.
        for (int i = 0; i < 3; ++i) {
            service->ScheduleNotification(Note("due " + std::to_string(i), now - 1s));
            service->ScheduleNotification(Note("later " + std::to_string(i), now + 3600s));
            // Set again each round, since TakeFailure empties it; a failure that keeps coming back
            // must still be named once.
            fake->laterProblem = c.laterProblem;
            engine.Step(0.1f);
            engine.Step(0.1f);
        }
        // The three due ones have left the schedule even where the delivery refused them or could
        // not open.
        EXPECT_EQ(service->Scheduled().size(), 3u); // only what is not due yet
        // Both channels are joined, so an extra line on the wrong channel also breaks the count.
        std::vector<std::string> lines = log.Lines(Log::Channel::Plain);
        for (const std::string& line : log.Lines(Log::Channel::Error))
            lines.push_back(line);
        if (*c.line) {
            EXPECT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
            EXPECT_EQ(log.Count(c.channel, c.line), 1);
        } else {
            EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
        }
    }
    if (savedBus) ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus->c_str(), 1);
}

TEST_F(NotificationServiceTest, ABadSavedScheduleIsNamedOnceAndWhatCanBeReadIsKept) {
    // Its delivery time equals `now`, but no engine step runs in this test, so it is not delivered
    // and stays countable.
    const std::string good = R"({"id":4,"deliverAtMs":1800000000000,"title":"t","body":"b","channel":"c",)"
                             R"("smallIcon":"s","largeIcon":"l"})";
    struct Case {
        std::string text;
        size_t readable;
    };
    // In the third text only `good` survives: the others have a string as id, a number as title,
    // or are a bare 7. In the fourth the second id, 99999999999, does not fit in 32 bits (at most
    // 2147483647), so that entry is dropped.
    const Case cases[] = {
        {"not json", 0},
        {R"({"id":4})", 0},
        {"[" + good + R"(,{"id":"five"},{"id":5,"deliverAtMs":1,"title":3},7])", 1},
        {"[" + good +
             R"(,{"id":99999999999,"deliverAtMs":1,"title":"t","body":"b","channel":"c","smallIcon":"s","largeIcon":"l"}])",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto store = PreferenceStore::OpenInMemory();
        store->SetString(NotificationSchedule::Key, c.text);
        PreferenceStore::CurrentScope current(*store);
        Engine engine;
        Log::Capture log;
        NotificationService* service = Service();
        EXPECT_EQ(service->Scheduled().size(), c.readable);
        service->ScheduleNotification(Note("new", now + 60s));
        EXPECT_EQ(service->Scheduled().size(), c.readable + 1);
        // Still one line after the new notification was scheduled and saved, however many entries
        // were unreadable.
        EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u);
    }
    // A value saved under another type reads as an unreadable schedule too.
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt(NotificationSchedule::Key, 3);
    std::string problem;
    EXPECT_TRUE(NotificationSchedule::Saved(*store, problem).empty());
    EXPECT_NE(problem, "");
}

} // namespace
