/*
 * Keeps a single caller across scene loads and has it schedule the reminder ladder through the
 * notification manager. Awake claims the slot in the engine's context, Start works only for the
 * slot's holder, and OnDestroy frees the slot.
 */
#include "retention/DailyRetentionCaller.h"

#include "platform/engine/Engine.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "retention/NotificationManager.h"

#include <exception>
#include <string>

PR_DESCRIBE(DailyRetentionCaller) {}

DailyRetentionCaller* DailyRetentionCaller::Instance() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Context().Registered<DailyRetentionCaller>().Get() : nullptr;
}

void DailyRetentionCaller::Awake() {
    Ref<DailyRetentionCaller>& slot = gameObject->GetEngine().Context().Registered<DailyRetentionCaller>();
    DailyRetentionCaller* registered = slot.Get();
    if (!registered) {
        slot = this;
        gameObject->GetEngine().DontDestroyOnLoad(gameObject);
    } else if (registered != this) {
        gameObject->GetEngine().Destroy(gameObject);
    }
}

void DailyRetentionCaller::OnDestroy() {
    Ref<DailyRetentionCaller>& slot = gameObject->GetEngine().Context().Registered<DailyRetentionCaller>();
    // A duplicate being destroyed must leave the slot alone, or the surviving instance would be
    // unregistered.
    if (slot.Get() == this) slot.Reset();
}

void DailyRetentionCaller::Start() {
    // Stops a duplicate whose Start still runs, so the ladder is not scheduled twice.
    if (Instance() != this) return;
    NotificationManager* notifications = NotificationManager::Instance();
    PR_REQUIRE(notifications,
               "notifications: there is no notification manager; no return reminder is scheduled");
    // The manager's start clears the last launch's reminders; it must come first.
    notifications->StartOnce();
    if (!notifications->ServiceInitialized()) return;
    try {
        // The unit carries its own leading space: the first entry reads "You've been away for 2
        // hours". An exception ends the loop, so the entries after the failing one are not
        // requested.
        for (const Reminder& r : Ladder)
            notifications->RetentionReminderTest(
                r.seconds, Title, "You've been away for " + std::to_string(r.count) + r.unit, r.id);
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}
