// What the notifications cost. Goals: a launch's notification work against the file store
// (clearing the last launch's schedule and saving the four return reminders) at most 2 ms;
// the service's once-a-frame look for a notification that has fallen due at most 200 ns while
// none has.

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/NotificationService.h"
#include "platform/store/PreferenceStore.h"
#include "retention/DailyRetentionCaller.h"
#include "retention/NotificationManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Stands in for a freshly launched game: a file store in a folder of its own, and one object
// carrying both the service and the manager.
struct Launch {
    fs::path folder;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<PreferenceStore::CurrentScope> current;
    std::unique_ptr<Engine> engine;
    NotificationService* service = nullptr;
    NotificationManager* manager = nullptr;

    Launch() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and it creates a
        // folder with a unique name. Two fixtures therefore never share a schedule.
        std::string pattern = (fs::temp_directory_path() / "pr-bench-notify-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        store = PreferenceStore::Open(folder).store;
        current = std::make_unique<PreferenceStore::CurrentScope>(*store);
        engine = std::make_unique<Engine>();
        GameObject* object = GameObject::Create("NotificationManager");
        service = object->AddComponent<NotificationService>();
        manager = object->AddComponent<NotificationManager>();
        // One frame runs here so that first-frame work is done before timing starts.
        engine->Step(1.f / 60);
    }
    ~Launch() {
        // Reverse order of construction: components die while the store is still current, and the
        // scope ends before its store does. The error code keeps a failed delete from throwing out
        // of the destructor.
        engine.reset();
        current.reset();
        store.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// Console logging is off so that terminal output does not count. Cancelling comes first in each
// iteration, so reminders do not pile up from one to the next.
void BM_LaunchClearsAndSchedulesTheReminders(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Launch launch;
    for (auto _ : state) {
        launch.service->CancelAllNotifications();
        for (const auto& r : DailyRetentionCaller::Ladder)
            launch.manager->RetentionReminderTest(r.seconds, DailyRetentionCaller::Title, "You've been away",
                                                  r.id);
    }
    benchmark::DoNotOptimize(launch.service->ScheduledCount());
}
BENCHMARK(BM_LaunchClearsAndSchedulesTheReminders)->Unit(benchmark::kMicrosecond);

// The reminders are scheduled once, outside the loop, so the service has entries to look through.
// Update is called directly, which keeps the rest of an engine step out of a figure measured in
// nanoseconds.
void BM_FrameLookWithNothingDue(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Launch launch;
    for (const auto& r : DailyRetentionCaller::Ladder)
        launch.manager->RetentionReminderTest(r.seconds, DailyRetentionCaller::Title, "You've been away",
                                              r.id);
    for (auto _ : state)
        launch.service->Update();
    benchmark::DoNotOptimize(launch.service->ScheduledCount());
}
BENCHMARK(BM_FrameLookWithNothingDue);

} // namespace
