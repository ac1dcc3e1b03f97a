#pragma once
// Stands in for the platform's local-notification service. The game declares its channels
// through Initialize, then makes notifications, schedules them and cancels them all. Scheduled
// notifications are kept in the preference store (NotificationSchedule), so they outlive the
// game until someone cancels them; while the game runs, each one that falls due is handed to
// the run's delivery (the desktop's notification daemon in a window, none headless) and leaves
// the schedule. A delivery that is missing or refuses is named once in the log and the game
// goes on; the schedule is kept either way.
//
// Main thread only.

#include "platform/engine/GameObject.h"
#include "platform/sdk/NotificationDelivery.h"
#include "platform/sdk/NotificationTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NotificationService : public Component {
    PR_COMPONENT(NotificationService, Component)
public:
    // What ScheduleNotification gives back: the notification now waiting, whose Reschedule
    // the game may set (saved at once).
    class Pending {
    public:
        Pending(NotificationService* service, int32_t id) : service(service), id(id) {}
        int32_t Id() const { return id; }
        bool Reschedule() const;
        void SetReschedule(bool value);

    private:
        Ref<NotificationService> service;
        int32_t id;
    };

    // The delivery of the running engine's services from their next Initialize; none puts the
    // default back (the desktop in a window, nothing headless).
    static void SetDelivery(std::shared_ptr<NotificationDelivery> delivery);

    // Registers the channels, opens the delivery and marks the service initialised at once;
    // run it as a routine.
    Routine Initialize(std::vector<GameNotificationChannel> channels);
    bool Initialized() const { return initialized; }
    const std::vector<GameNotificationChannel>& Channels() const { return channels; }

    // A new, empty notification; none until the service is initialised.
    std::optional<GameNotification> CreateNotification() const;
    // Saves the notification in the schedule (one with the same id is replaced) and returns
    // its record. An absent delivery time means now, an absent id the lowest free one from 1.
    Pending ScheduleNotification(const GameNotification& notification);
    // Removes every scheduled notification of the game, also those of earlier launches.
    void CancelAllNotifications();

    // What is scheduled, as this service last saved or read it, in delivery order.
    const std::vector<ScheduledNotification>& Scheduled() const { return schedule; }
    int ScheduledCount() const { return static_cast<int>(schedule.size()); }

    // The clock deciding what is due; empty: the system clock. For tests.
    std::function<NotificationTime()> clock;

    void Update() override;

private:
    NotificationTime Now() const;
    // Runs `change` on the latest saved schedule inside one store transaction.
    void Change(const std::function<void(std::vector<ScheduledNotification>&)>& change);
    void Deliver(const ScheduledNotification& notification);
    void ReportDeliveryProblem(const std::string& why);

    std::vector<GameNotificationChannel> channels;
    bool initialized = false;
    std::shared_ptr<NotificationDelivery> delivery; // none: nothing is shown
    std::vector<ScheduledNotification> schedule;    // as last saved, in delivery order
    bool deliveryProblemLogged = false;
    bool scheduleProblemLogged = false;
};
