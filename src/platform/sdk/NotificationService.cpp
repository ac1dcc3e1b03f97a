/*
 * Keeps notifications in the preference store until they fall due, then hands them to a delivery.
 * Initialize loads the saved schedule and opens the delivery; after that Update compares the
 * earliest entry with the clock. Scheduling, cancelling, setting the reschedule flag and expiry go
 * through Change, which edits the list saved in the store within a transaction and then replaces
 * the in-memory copy. That copy stays sorted by time, which Update relies on when it looks at the
 * front alone.
 */
#include "platform/sdk/NotificationService.h"

#include "platform/app/Application.h"
#include "platform/engine/RunContext.h"
#include "platform/log/Log.h"
#include "platform/sdk/DesktopNotifications.h"
#include "platform/sdk/NotificationSchedule.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"

#include <algorithm>
#include <set>

PR_DESCRIBE(NotificationService) {
    type.Property("Initialized", &NotificationService::Initialized);
    type.Property("ScheduledCount", &NotificationService::ScheduledCount);
}

namespace {

struct DeliverySlot {
    std::shared_ptr<NotificationDelivery> delivery;
};

// Stable, so notifications with equal times keep the order they had in the list.
void SortByTime(std::vector<ScheduledNotification>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.deliveryTime < b.deliveryTime; });
}

// Ids 1, 2 and 4 give 3; an empty list gives 1. Zero and negative ids may be in the list but do
// not affect the result.
int32_t LowestFreeId(const std::vector<ScheduledNotification>& list) {
    std::set<int32_t> taken;
    for (const auto& n : list)
        taken.insert(n.id);
    int32_t id = 1;
    while (taken.count(id))
        ++id;
    return id;
}

} // namespace

// Looks the id up in the service's in-memory schedule on each call, so it answers false once the
// notification has been delivered or cancelled, or the service is gone.
bool NotificationService::Pending::Reschedule() const {
    NotificationService* s = service.Get();
    if (!s) return false;
    for (const auto& n : s->schedule)
        if (n.id == id) return n.reschedule;
    return false;
}

void NotificationService::Pending::SetReschedule(bool value) {
    NotificationService* s = service.Get();
    if (!s || Reschedule() == value) return; // saved only when it changes
    s->Change([&](std::vector<ScheduledNotification>& list) {
        for (auto& n : list)
            if (n.id == id) n.reschedule = value;
    });
}

void NotificationService::SetDelivery(std::shared_ptr<NotificationDelivery> delivery) {
    if (auto* slot = RunStateToChange<DeliverySlot>("the notification delivery"))
        slot->delivery = std::move(delivery);
}

Routine NotificationService::Initialize(std::vector<GameNotificationChannel> list) {
    channels = std::move(list);
    initialized = true;
    std::string problem;
    schedule = NotificationSchedule::Saved(PreferenceStore::Current(), problem);
    SortByTime(schedule);
    if (!problem.empty() && !std::exchange(scheduleProblemLogged, true))
        Log::Error("notifications: ", problem);

    DeliverySlot* slot = RunState<DeliverySlot>();
    if (slot && slot->delivery)
        delivery = slot->delivery;
    else if (!Application::IsHeadless())
        delivery = std::make_shared<DesktopNotifications>("Pedal Rush");
    else
        delivery.reset(); // a headless run shows nothing and says nothing about it
    if (delivery) {
        std::string why = delivery->Open();
        if (!why.empty()) {
            Log::Plain("notifications: ", why, "; scheduled notifications are kept but not shown");
            delivery.reset();
        }
    }
    co_return;
}

std::optional<GameNotification> NotificationService::CreateNotification() const {
    if (!initialized) return std::nullopt;
    return GameNotification{};
}

NotificationService::Pending NotificationService::ScheduleNotification(const GameNotification& notification) {
    ScheduledNotification record;
    record.deliveryTime = notification.DeliveryTime.value_or(Now());
    record.title = notification.Title;
    record.body = notification.Body;
    record.channel = notification.Group;
    record.smallIcon = notification.SmallIcon;
    record.largeIcon = notification.LargeIcon;
    record.badgeNumber = notification.BadgeNumber;
    Change([&](std::vector<ScheduledNotification>& list) {
        // The id is picked inside the transaction, from the list just read from the store, so it
        // is free there even if the in-memory copy is out of date. Erasing before adding keeps ids
        // unique: scheduling id 3 twice leaves the second one only.
        record.id = notification.Id ? *notification.Id : LowestFreeId(list);
        std::erase_if(list, [&](const ScheduledNotification& n) { return n.id == record.id; });
        list.push_back(record);
    });
    return Pending(this, record.id);
}

void NotificationService::CancelAllNotifications() {
    Change([](std::vector<ScheduledNotification>& list) { list.clear(); });
}

void NotificationService::Update() {
    if (!initialized) return;
    if (delivery) {
        std::string failure = delivery->TakeFailure();
        if (!failure.empty()) ReportDeliveryProblem(failure);
    }
    // Read once, so choosing and erasing use the same moment; with two readings, an entry falling
    // due between them could be erased without being shown.
    NotificationTime now = Now();
    // Spares the store a transaction on updates where nothing is due.
    if (schedule.empty() || schedule.front().deliveryTime > now) return;
    std::vector<ScheduledNotification> fallenDue;
    Change([&](std::vector<ScheduledNotification>& list) {
        fallenDue.clear(); // the latest saved schedule decides, also if another copy changed it
        for (const auto& n : list)
            if (n.deliveryTime <= now) fallenDue.push_back(n);
        std::erase_if(list, [&](const ScheduledNotification& n) { return n.deliveryTime <= now; });
    });
    // Shown after the schedule is saved without them, so a refused notification is not tried again
    // on the next update.
    for (const auto& n : fallenDue)
        Deliver(n);
}

NotificationTime NotificationService::Now() const {
    return clock ? clock() : NotificationClock::now();
}

void NotificationService::Change(const std::function<void(std::vector<ScheduledNotification>&)>& change) {
    std::vector<ScheduledNotification> latest;
    std::string problem;
    PreferenceStore::Current().Transaction([&](StoreTransaction& saved) {
        // Starts afresh whenever the callback runs, so a repeated run cannot add to an earlier
        // list.
        latest.clear();
        if (saved.HasKey(NotificationSchedule::Key))
            latest = NotificationSchedule::Parse(saved.GetString(NotificationSchedule::Key), problem);
        change(latest);
        SortByTime(latest);
        // An empty schedule is stored as no key at all, which Saved reads as nothing scheduled.
        if (latest.empty())
            saved.DeleteKey(NotificationSchedule::Key);
        else
            saved.SetString(NotificationSchedule::Key, NotificationSchedule::Format(latest));
    });
    if (!problem.empty() && !std::exchange(scheduleProblemLogged, true))
        Log::Error("notifications: ", problem);
    schedule = std::move(latest);
}

void NotificationService::Deliver(const ScheduledNotification& notification) {
    if (!delivery) return;
    std::string why = delivery->Show(notification);
    if (!why.empty()) ReportDeliveryProblem(why);
}

// One flag covers refusals by Show and failures found later. The delivery stays in place, so later
// notifications are still handed to it.
void NotificationService::ReportDeliveryProblem(const std::string& why) {
    if (std::exchange(deliveryProblemLogged, true)) return;
    Log::Error("notifications: ", why, "; the game goes on without showing notifications");
}
