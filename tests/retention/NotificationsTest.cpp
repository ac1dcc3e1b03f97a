// The game's notifications: the three channels, the notes and the event alarm, the cancel
// retry, one manager across scenes, and the return reminders scheduled from each launch after
// the last launch's are cleared.

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/NotificationSchedule.h"
#include "platform/sdk/NotificationService.h"
#include "platform/store/PreferenceStore.h"
#include "retention/DailyRetentionCaller.h"
#include "retention/NotificationManager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Tests that use Build run on `now` instead of real time. Both clocks read it through the fixture
// at each call, so a test can move time after the objects exist and the next call sees the new
// instant.
struct Notifications : ::testing::Test {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    NotificationTime now = NotificationTime(1'800'000'000s);

    // The start scene's objects: the service and the manager on one, the reminders on another.
    struct Launch {
        NotificationService* service;
        NotificationManager* manager;
    };
    // `remindersFirst` changes just the order in which the two objects are created. Callers make a
    // store current and have an Engine alive first, then take a step before they look at the
    // schedule.
    Launch Build(bool remindersFirst = false) {
        auto reminders = [] {
            GameObject::Create("DailyRetentionCaller")->AddComponent<DailyRetentionCaller>();
        };
        if (remindersFirst) reminders();
        GameObject* object = GameObject::Create("NotificationManager");
        // Braced initializers run left to right, so the service is already on the object when the
        // manager is added beside it.
        Launch launch{object->AddComponent<NotificationService>(),
                      object->AddComponent<NotificationManager>()};
        // Set before the first step, so that what the launch schedules is timed from `now` and can
        // be compared exactly.
        launch.service->clock = [this] { return now; };
        launch.manager->clock = [this] { return now; };
        if (!remindersFirst) reminders();
        return launch;
    }
};

// One reminder of the ladder: `after` counts from the launch. The fields that all four share are
// checked in the loop instead.
struct Expected {
    int32_t id;
    std::chrono::seconds after;
    const char* body;
};

// Checks that the schedule holds the four reminders and nothing else, soonest first. The last two
// come a little before the time their text names: 82800 s is 23 hours, and 600000 s is 166 hours
// 40 minutes, just short of seven days. A failed ASSERT here leaves this function but not the test
// that called it.
void ExpectLadder(const std::vector<ScheduledNotification>& scheduled, NotificationTime launch) {
    const Expected ladder[] = {{2, 7200s, "You've been away for 2 hours"},
                               {3, 43200s, "You've been away for 12 hours"},
                               {4, 82800s, "You've been away for 1 day"},
                               {5, 600000s, "You've been away for 7 day"}};
    // Stops here on a wrong count, since the loop below indexes four entries.
    ASSERT_EQ(scheduled.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(ladder[i].id);
        const ScheduledNotification& n = scheduled[i];
        EXPECT_EQ(n.id, ladder[i].id);
        EXPECT_EQ(n.deliveryTime, launch + ladder[i].after);
        EXPECT_EQ(n.title, "We miss you!");
        EXPECT_EQ(n.body, ladder[i].body);
        EXPECT_EQ(n.channel, "reminder_channel1");
        EXPECT_EQ(n.smallIcon, "icon_0");
        EXPECT_EQ(n.largeIcon, "icon_1");
        EXPECT_FALSE(n.badgeNumber.has_value());
        EXPECT_FALSE(n.reschedule);
    }
}

TEST_F(Notifications, TheThreeChannelsAreDeclaredInOrderWithTheirFields) {
    PreferenceStore::CurrentScope current(*store);
    Engine engine;
    Launch launch = Build();
    engine.Step(0.1f);
    // One step is enough for the service to become ready; the channels are read after that.
    ASSERT_TRUE(launch.service->Initialized());
    const std::vector<GameNotificationChannel>& channels = launch.service->Channels();
    const char* expected[][3] = {{"game_channel0", "Game Alerts", "Game notifications"},
                                 {"news_channel2", "News", "News and Events"},
                                 {"reminder_channel1", "Reminders", "Reminder notifications"}};
    ASSERT_EQ(channels.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i][0]);
        const GameNotificationChannel& c = channels[i];
        EXPECT_EQ(c.Id, expected[i][0]);
        EXPECT_EQ(c.Name, expected[i][1]);
        EXPECT_EQ(c.Description, expected[i][2]);
        EXPECT_TRUE(c.ShowsBadge);
        EXPECT_FALSE(c.ShowLights);
        EXPECT_TRUE(c.Vibrates);
        EXPECT_FALSE(c.HighPriority);
        // Style and privacy are compared as plain numbers, so reordering either enum's values
        // would fail here.
        EXPECT_EQ(static_cast<int>(c.Style), 4);
        EXPECT_EQ(static_cast<int>(c.Privacy), 1);
        EXPECT_EQ(c.VibrationPattern, (std::vector<int>{0, 400, 200, 400}));
    }
}

TEST_F(Notifications, EachLaunchSchedulesTheReminderLadderWhateverTheSceneOrder) {
    for (bool remindersFirst : {false, true}) {
        SCOPED_TRACE(remindersFirst ? "reminders first" : "manager first");
        // A new store for each order, so the second pass can't find the first pass's saved
        // schedule. It is declared before the scope and the engine, and so outlives both.
        auto fresh = PreferenceStore::OpenInMemory();
        PreferenceStore::CurrentScope current(*fresh);
        Engine engine;
        Launch launch = Build(remindersFirst);
        engine.Step(0.1f);
        ExpectLadder(launch.service->Scheduled(), now);
    }
}

// The schedule outlives the game; the next launch clears it, the note too, and counts the
// reminders from itself.
TEST_F(Notifications, ALaunchAnHourLaterClearsTheLastOnesAndCountsFromItself) {
    // The process id keeps test runs going on at the same time out of each other's folder; the
    // removal below clears what an aborted run with the same id may have left.
    fs::path folder = fs::temp_directory_path() / ("pr-reminders-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    NotificationTime first = now;
    // Each pass is one launch. Its engine and store are destroyed at the end of the pass, so the
    // second launch knows of the first only through what was saved in the folder.
    for (int launchNo = 0; launchNo < 2; ++launchNo) {
        SCOPED_TRACE(launchNo);
        auto opened = PreferenceStore::Open(folder);
        ASSERT_TRUE(opened.Ok()) << opened.error;
        std::string problem;
        // Read before the engine exists, so it shows what the last launch left and not what this
        // one schedules.
        std::vector<ScheduledNotification> left = NotificationSchedule::Saved(*opened.store, problem);
        if (launchNo == 1) {
            EXPECT_EQ(left.size(), 5u); // the last launch's reminders and note
            // Moved before the launch is built. The first reminder is then due at first + 3600 s +
            // 7200 s = first + 10800 s; one still counted from the first launch would be due at
            // first + 7200 s.
            now = first + 3600s;
        }
        PreferenceStore::CurrentScope current(*opened.store);
        Engine engine;
        Launch launch = Build();
        engine.Step(0.1f);
        ExpectLadder(launch.service->Scheduled(), now);
        // Added after the ladder check, which allows exactly four entries. The second launch's
        // check then passes only if this fifth one was cleared along with the old reminders.
        if (launchNo == 0) launch.manager->LongNote(9);
    }
    fs::remove_all(folder);
}

TEST_F(Notifications, TheNotesAndSendingFillInWhatTheyAreGiven) {
    PreferenceStore::CurrentScope current(*store);
    Engine engine;
    Launch launch = Build();
    engine.Step(0.1f);
    NotificationManager* m = launch.manager;
    m->ShortNote(20);
    m->LongNote(21);
    // The empty channel name is the case of interest: the row for 22 expects it to become
    // game_channel0, while 23 keeps the channel it names.
    m->SendNotification("t", "b", now + 5s, 22, 4, true, "", "s", "l");
    m->SendNotification("t", "b", now + 6s, 23, std::nullopt, false, "news_channel2", "s", "l");
    struct Row {
        int32_t id;
        std::chrono::seconds after;
        const char *title, *body, *channel, *small, *large;
        std::optional<int64_t> badge;
        bool reschedule;
    };
    // In order of delivery, not of the calls: 22 and 23 were sent last but are due at 5 s and 6 s,
    // ahead of the notes at 10 s and 60 s.
    const Row rows[] = {
        {22, 5s, "t", "b", "game_channel0", "s", "l", 4, true},
        {23, 6s, "t", "b", "news_channel2", "s", "l", std::nullopt, false},
        {20, 10s, "Thanks for playing!", "Hope you had fun!", "game_channel0", "icon_0", "icon_1",
         std::nullopt, false},
        {21, 60s, "Play again soon!", "We miss you!", "game_channel0", "icon_0", "icon_1", std::nullopt,
         false},
    };
    std::vector<ScheduledNotification> scheduled = launch.service->Scheduled();
    // Four sent here and four from the launch. The earliest reminder is due at 7200 s, so the
    // first four entries are the ones in the rows.
    ASSERT_EQ(scheduled.size(), 8u); // after the four reminders
    for (size_t i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.id);
        const ScheduledNotification& n = scheduled[i];
        EXPECT_EQ(n.id, r.id);
        EXPECT_EQ(n.deliveryTime, now + r.after);
        EXPECT_EQ(n.title, r.title);
        EXPECT_EQ(n.body, r.body);
        EXPECT_EQ(n.channel, r.channel);
        EXPECT_EQ(n.smallIcon, r.small);
        EXPECT_EQ(n.largeIcon, r.large);
        EXPECT_EQ(n.badgeNumber, r.badge);
        EXPECT_EQ(n.reschedule, r.reschedule);
    }
}

// The alarm is today at this hour and the given minute, in the past when it has gone by.
TEST_F(Notifications, TheEventAlarmKeepsTheCurrentHourEvenWhenThatMinuteHasPassed) {
    PreferenceStore::CurrentScope current(*store);
    Engine engine;
    Launch launch = Build();
    // The launch finishes on the fixture's first time; only the alarms below see the clock moved
    // to 14:35:17.
    engine.Step(0.1f);
    std::tm at{};
    at.tm_year = 2026 - 1900;
    at.tm_mon = 5;
    at.tm_mday = 10;
    at.tm_hour = 14;
    at.tm_min = 35;
    at.tm_sec = 17;
    // A negative value lets mktime work out whether daylight saving applies. The time is built and
    // read back as local time, so the test doesn't depend on the machine's time zone.
    at.tm_isdst = -1;
    now = NotificationClock::from_time_t(std::mktime(&at));
    struct Case {
        int32_t minute;
        int hour, min; // expected local time; -1: nothing sent
    };
    // With the clock at 14:35:17, minute 0 gives 14:00:00 the same day, not 15:00, and minute 35
    // gives 14:35:00, already 17 seconds past. 60 and -1 lie just outside the valid minutes 0 to
    // 59.
    const Case cases[] = {{0, 14, 0}, {50, 14, 50}, {35, 14, 35}, {60, -1, 0}, {-1, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minute);
        // Removes the launch's reminders and the previous case's alarm, so that the schedule holds
        // just what this case sends.
        launch.service->CancelAllNotifications();
        Log::Capture log;
        launch.manager->EventAlarmTest(c.minute, 6);
        const std::vector<ScheduledNotification>& s = launch.service->Scheduled();
        if (c.hour < 0) {
            EXPECT_TRUE(s.empty());
            // A refused minute is reported with exactly one error line. The capture is made anew
            // for each case, so earlier errors don't count.
            EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u);
            continue;
        }
        ASSERT_EQ(s.size(), 1u);
        std::time_t when = NotificationClock::to_time_t(s[0].deliveryTime);
        std::tm local{};
        localtime_r(&when, &local);
        EXPECT_EQ(local.tm_mday, 10);
        EXPECT_EQ(local.tm_hour, c.hour);
        EXPECT_EQ(local.tm_min, c.min);
        EXPECT_EQ(local.tm_sec, 0);
        EXPECT_EQ(s[0].title, "Event is Starting!");
        EXPECT_EQ(s[0].body, "It's " + std::to_string(c.minute) + " minutes after the hour");
        EXPECT_EQ(s[0].channel, "game_channel0");
        EXPECT_EQ(s[0].smallIcon, "alarm");
        EXPECT_EQ(s[0].largeIcon, "icon_1");
    }
}

// The retry checks once a second and gives up after its sixth check; a service that gets
// ready in time is cleared at the next check.
TEST_F(Notifications, TheCancelRetryStopsAtItsSixthCheck) {
    struct Case {
        float readyAt; // seconds after the retry starts; 0: never
        int countAtEnd;
        bool cleared;
    };
    // Checks fall at about 1, 2 and 3 seconds. A service ready at 2.5 has failed two of them, and
    // the third clears it without raising the count, which stays at 2.
    const Case cases[] = {{0.f, 6, false}, {2.5f, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readyAt);
        auto fresh = PreferenceStore::OpenInMemory();
        PreferenceStore::CurrentScope current(*fresh);
        Engine engine;
        Log::Capture log;
        // The manager finds no service at its start; it is given one that is not ready.
        auto* manager = GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
        auto* service = GameObject::Create("Service")->AddComponent<NotificationService>();
        engine.Step(0.1f);
        // Assigned after the step in which the manager looked for a service, so the manager now
        // holds one that nobody has initialized.
        manager->manager = service;
        GameNotification note; // left by an earlier launch
        // Real time here, because these objects aren't made by Build and keep their own clocks.
        note.DeliveryTime = NotificationClock::now() + 3600s;
        service->ScheduleNotification(note);
        manager->CancelAllPreviousNotificationsRecursive();
        std::vector<int> counts; // once between each two checks
        bool readied = false;
        // Twelve seconds in steps of a tenth, twice what six checks need, so a retry that went on
        // would show in the count.
        for (int tenth = 1; tenth <= 120; ++tenth) {
            engine.Step(0.1f);
            // The step before the retry already took 0.1 s of engine time, hence the added tenth.
            // `readied` keeps the initialization from being started again on later steps.
            if (c.readyAt > 0 && !readied && engine.time.time >= c.readyAt + 0.1f) {
                service->StartRoutine(service->Initialize({}));
                readied = true;
            }
            // Samples at 0.5 s, 1.5 s and so on, halfway between checks, so small rounding in the
            // summed time can't move a sample across a check.
            if (tenth % 10 == 5) counts.push_back(manager->attempCount);
        }
        EXPECT_EQ(manager->attempCount, c.countAtEnd);
        if (c.readyAt == 0) {
            EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6}));
        }
        EXPECT_EQ(service->Scheduled().empty(), c.cleared);
        // Neither giving up nor succeeding may leave a routine running.
        EXPECT_EQ(engine.RunningRoutineCount(), 0u);
    }
}

// A service that is not ready gets nothing: the notes send nothing and the reminders schedule
// nothing, and neither says so (only the missing service at the start is named).
TEST_F(Notifications, AServiceThatIsNotReadyGetsNothingAndNothingIsSaid) {
    PreferenceStore::CurrentScope current(*store);
    Engine engine;
    auto* manager = GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
    auto* service = GameObject::Create("Service")->AddComponent<NotificationService>();
    engine.Step(0.1f);
    manager->manager = service;
    // Starts after the first step, so the error about the service missing at the start isn't
    // captured and the logs can be expected to be empty.
    Log::Capture log;
    GameObject::Create("DailyRetentionCaller")->AddComponent<DailyRetentionCaller>();
    engine.Step(0.1f);
    manager->ShortNote(1);
    manager->EventAlarmTest(10, 2);
    EXPECT_TRUE(service->Scheduled().empty());
    // Nothing was even saved: the store has no schedule entry at all, not merely an empty one.
    EXPECT_FALSE(store->HasKey(NotificationSchedule::Key));
    EXPECT_TRUE(log.Lines(Log::Channel::Error).empty());
    EXPECT_TRUE(log.Lines(Log::Channel::Plain).empty());
}

TEST_F(Notifications, RemindersWithoutAManagerAreNamedOnceAndNothingIsScheduled) {
    PreferenceStore::CurrentScope current(*store);
    Engine engine;
    Log::Capture log;
    GameObject::Create("DailyRetentionCaller")->AddComponent<DailyRetentionCaller>();
    engine.Step(0.1f);
    // A second step, to show that the error isn't repeated every frame.
    engine.Step(0.1f);
    EXPECT_EQ(log.Count(Log::Channel::Error, "there is no notification manager"), 1);
    EXPECT_FALSE(store->HasKey(NotificationSchedule::Key));
}

TEST_F(Notifications, ASecondSceneWithItsOwnManagerLosesItsObjectAndTheFirstKeepsItsState) {
    PreferenceStore::CurrentScope current(*store);
    Engine engine;
    // Each scene builds a full set of its own, so loading the second one brings a rival manager,
    // service and reminders object.
    engine.RegisterScene("Start", [this] { Build(); });
    engine.RegisterScene("Garage", [this] { Build(); });
    engine.LoadSceneNow("Start");
    engine.Step(0.1f);
    NotificationManager* first = NotificationManager::Instance();
    ASSERT_NE(first, nullptr);
    // A mark on the first manager: it is still 3 at the end only if that object survived with its
    // state.
    first->attempCount = 3;
    engine.LoadSceneNow("Garage");
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(NotificationManager::Instance(), first);
    EXPECT_EQ(first->attempCount, 3);
    EXPECT_EQ(first->manager->Channels().size(), 3u);
    EXPECT_EQ(engine.FindObjectsOfType<NotificationManager>().size(), 1u);
    // The duplicate's service shared its object, so a count of one shows that the whole object
    // went and not just the manager component.
    EXPECT_EQ(engine.FindObjectsOfType<NotificationService>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<DailyRetentionCaller>().size(), 1u);
    ExpectLadder(first->manager->Scheduled(), now); // scheduled once, by the first launch
}

} // namespace
