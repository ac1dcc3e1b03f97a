/*
 * Turns the game's delays, event minutes and texts into local notifications and hands them to a
 * notification service. Awake finds the service and claims the registered slot, and Start runs
 * StartOnce, which declares the channels. The note, reminder and event methods first work out a
 * delivery time, then go through SendNotification, the one place that fills in and schedules a
 * notification. A time that can't be worked out comes back as nullopt, and then nothing is sent.
 * The cancel retry runs apart from this as a chain of coroutines counted by attempCount.
 */
#include "retention/NotificationManager.h"

#include "platform/engine/Engine.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"

#include <cmath>
#include <ctime>

PR_DESCRIBE(NotificationManager) {
    type.Property("attempCount", &NotificationManager::attempCount);
    type.Property("Initialized", &NotificationManager::ServiceInitialized);
    type.Operation("ShortNote", &NotificationManager::ShortNote);
    type.Operation("LongNote", &NotificationManager::LongNote);
    type.Operation("EventAlarmTest", &NotificationManager::EventAlarmTest);
    type.Operation("CancelAllPreviousNotificationsRecursive",
                   &NotificationManager::CancelAllPreviousNotificationsRecursive);
}

// Gives null both when there is no current engine and when the slot is empty, so callers have to
// check the result.
NotificationManager* NotificationManager::Instance() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Context().Registered<NotificationManager>().Get() : nullptr;
}

// A service set beforehand is kept; otherwise the one on this object is looked up. An empty slot
// is claimed and the object is kept across scene loads, while a slot held by another instance
// makes this object destroy itself.
void NotificationManager::Awake() {
    if (!manager) manager = gameObject->GetComponent<NotificationService>();
    Ref<NotificationManager>& slot = gameObject->GetEngine().Context().Registered<NotificationManager>();
    NotificationManager* registered = slot.Get();
    if (!registered) {
        slot = this;
        gameObject->GetEngine().DontDestroyOnLoad(gameObject);
    } else if (registered != this) {
        gameObject->GetEngine().Destroy(gameObject);
    }
}

void NotificationManager::OnDestroy() {
    Ref<NotificationManager>& slot = gameObject->GetEngine().Context().Registered<NotificationManager>();
    // A duplicate destroyed by Awake also comes through here. Without the comparison it would
    // clear the registration of the instance that stays.
    if (slot.Get() == this) slot.Reset();
}

void NotificationManager::Start() {
    StartOnce();
}

std::vector<GameNotificationChannel> NotificationManager::GameChannels() {
    const std::vector<int> vibration = {0, 400, 200, 400};
    // The channels differ only in id, name and description; a setting changed in this lambda
    // changes for all three.
    auto channel = [&](const char* id, const char* name, const char* description) {
        GameNotificationChannel c;
        c.Id = id;
        c.Name = name;
        c.Description = description;
        c.ShowsBadge = true;
        c.ShowLights = false;
        c.Vibrates = true;
        c.HighPriority = false;
        c.Style = NotificationStyle::Popup;
        c.Privacy = PrivacyMode::Public;
        c.VibrationPattern = vibration;
        return c;
    };
    return {channel(ChannelId, "Game Alerts", "Game notifications"),
            channel(NewsChannelId, "News", "News and Events"),
            channel(ReminderChannelId, "Reminders", "Reminder notifications")};
}

void NotificationManager::StartOnce() {
    // The flag is set before the service is looked up, so a first call without a service also uses
    // up the single run.
    if (std::exchange(startDone, true)) return;
    NotificationService* service = manager.Get();
    PR_REQUIRE(service, "notifications: the notification manager on '", gameObject->GetName(),
               "' has no notification service; no notification is sent");
    service->StartRoutine(service->Initialize(GameChannels()));
    // Asked straight after the routine is started, so this cancels only if the service is ready by
    // then. CancelAllPreviousNotificationsRecursive is the path that waits for readiness.
    if (service->Initialized()) service->CancelAllNotifications();
}

bool NotificationManager::ServiceInitialized() const {
    NotificationService* service = manager.Get();
    return service && service->Initialized();
}

NotificationTime NotificationManager::Now() const {
    return clock ? clock() : NotificationClock::now();
}

std::optional<NotificationTime> NotificationManager::After(double seconds, const char* what) const {
    // A hundred years either way is as far as a notification is meant to go.
    constexpr double limit = 100.0 * 366 * 24 * 3600;
    // NaN needs the isfinite test because any comparison with it is false and it would slip past
    // the limit. The bound also keeps the cast below from a value too large for the clock's
    // integer ticks. Negative delays within the limit pass: -5 gives a time five seconds ago.
    if (!std::isfinite(seconds) || std::fabs(seconds) > limit) {
        Log::Error("notifications: ", what, " is not sent: a delay of ", seconds, " seconds is no time");
        return std::nullopt;
    }
    return Now() +
           std::chrono::duration_cast<NotificationClock::duration>(std::chrono::duration<double>(seconds));
}

// Expects a delivery time that is already worked out and does not check it against the present.
// The notification is filled in completely before it is handed to the service.
void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           NotificationTime deliveryTime, int32_t uniqueId,
                                           std::optional<int64_t> badgeNumber, bool reschedule,
                                           const std::string& channelId, const std::string& smallIcon,
                                           const std::string& largeIcon) {
    NotificationService* service = manager.Get();
    PR_REQUIRE(service, "notifications: no notification service; '", title, "' is not sent");
    std::optional<GameNotification> notification = service->CreateNotification();
    if (!notification) return; // the service cannot make one: nothing is sent, nothing said
    notification->Title = title;
    notification->Body = body;
    // An empty channel id falls back to the general game channel, so a caller need not name one.
    notification->Group = channelId.empty() ? ChannelId : channelId;
    notification->DeliveryTime = deliveryTime;
    notification->SmallIcon = smallIcon;
    notification->LargeIcon = largeIcon;
    notification->Id = uniqueId;
    // Without a badge number the field keeps whatever CreateNotification put there.
    if (badgeNumber) notification->BadgeNumber = badgeNumber;
    // The reschedule flag is set on what ScheduleNotification returns, so it can only follow the
    // scheduling.
    service->ScheduleNotification(*notification).SetReschedule(reschedule);
}

void NotificationManager::ShortNote(int32_t uniqueId) {
    if (auto at = After(shortDelay, "the short note"))
        SendNotification("Thanks for playing!", "Hope you had fun!", *at, uniqueId, std::nullopt, false,
                         ChannelId, smallIconName, largeIconName);
}

void NotificationManager::LongNote(int32_t uniqueId) {
    if (auto at = After(longDelay, "the long note"))
        SendNotification("Play again soon!", "We miss you!", *at, uniqueId, std::nullopt, false, ChannelId,
                         smallIconName, largeIconName);
}

void NotificationManager::RetentionReminderTest(double seconds, const std::string& title,
                                                const std::string& body, int32_t uniqueId) {
    if (auto at = After(seconds, "a reminder"))
        SendNotification(title, body, *at, uniqueId, std::nullopt, false, ReminderChannelId,
                         retentionIconName, retentionLargeIconName);
}

void NotificationManager::EventAlarmTest(int32_t minutesOnTheHour, int32_t uniqueId) {
    // A minute outside 0 to 59 gives no time, so the body text is never built with it.
    if (auto at = GetNextEvent(minutesOnTheHour))
        SendNotification("Event is Starting!",
                         "It's " + std::to_string(minutesOnTheHour) + " minutes after the hour", *at,
                         uniqueId, std::nullopt, false, ChannelId, eventIconName, eventLargeIconName);
}

// Works by replacing the minute and second of the current local time and converting back. At
// 14:05:20, minute 15 gives 14:15:00 on the same day; the hour is never moved on.
std::optional<NotificationTime> NotificationManager::GetNextEvent(int32_t minutesOnTheHour) const {
    if (minutesOnTheHour < 0 || minutesOnTheHour > 59) {
        Log::Error("notifications: no event at ", minutesOnTheHour, " minutes after the hour (0 to 59)");
        return std::nullopt;
    }
    std::time_t now = NotificationClock::to_time_t(Now());
    std::tm local{};
    if (!localtime_r(&now, &local)) return std::nullopt;
    local.tm_min = minutesOnTheHour;
    local.tm_sec = 0;
    local.tm_isdst = -1; // whatever holds at that time of the day
    std::time_t at = std::mktime(&local);
    // mktime reports failure as -1, which ends here as no time, without a log entry.
    if (at == static_cast<std::time_t>(-1)) return std::nullopt;
    return NotificationClock::from_time_t(at);
}

void NotificationManager::CancelAllPreviousNotificationsRecursive() {
    // Each call starts its own chain, but all chains share attempCount, so earlier failed checks
    // shorten later ones.
    StartRoutine(CancelRetry());
}

// One check per coroutine: wait a second, then either cancel and finish or start a successor. The
// wait comes first, so even a service that is ready now is cleared a second later.
Routine NotificationManager::CancelRetry() {
    co_await WaitForSeconds(1);
    if (ServiceInitialized()) {
        manager->CancelAllNotifications();
        co_return;
    }
    // From a count of 0, failed checks at 0, 1, 2, 3 and 4 each start another, and the sixth, at
    // 5, ends the chain with the count at 6. A later call then gets a single check. The successor
    // waits a second before it reads the count, so it sees the increment below.
    if (attempCount <= 4) StartRoutine(CancelRetry());
    ++attempCount;
}
