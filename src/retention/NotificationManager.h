#pragma once
// The game's one way to the local-notification service: it declares the game's three
// channels once per launch, clears what earlier launches left scheduled, and builds and
// schedules the game's notifications (thank-you and miss-you notes, return reminders, the
// event alarm). One persistent instance: the first registers and survives scene loads, a
// later one destroys its object.

#include "platform/engine/GameObject.h"
#include "platform/sdk/NotificationService.h"
#include "platform/sdk/NotificationTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class NotificationManager : public Component {
    PR_COMPONENT(NotificationManager, Component)
public:
    static constexpr const char* ChannelId = "game_channel0";
    static constexpr const char* ReminderChannelId = "reminder_channel1";
    static constexpr const char* NewsChannelId = "news_channel2";

    // The registered instance, or none.
    static NotificationManager* Instance();

    // The platform's service; when the scene sets none, the one on this object.
    Ref<NotificationService> manager;
    int32_t attempCount = 0; // checks made by the cancel retry; never reset
    static inline std::string smallIconName = "icon_0";
    static inline std::string largeIconName = "icon_1";
    double shortDelay = 10; // seconds
    double longDelay = 60;
    std::string retentionIconName = "icon_0";
    std::string retentionLargeIconName = "icon_1";
    std::string eventIconName = "alarm";
    std::string eventLargeIconName = "icon_1";
    // The current time; empty: the system clock. For tests.
    std::function<NotificationTime()> clock;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // What Start does, done once whoever asks first: the return reminders ask before they
    // schedule, so that the old notifications are cleared before the new ones go in.
    void StartOnce();

    void SendNotification(const std::string& title, const std::string& body, NotificationTime deliveryTime,
                          int32_t uniqueId, std::optional<int64_t> badgeNumber, bool reschedule,
                          const std::string& channelId, const std::string& smallIcon,
                          const std::string& largeIcon);
    void ShortNote(int32_t uniqueId);
    void LongNote(int32_t uniqueId);
    // A reminder on the reminder channel `seconds` from now.
    void RetentionReminderTest(double seconds, const std::string& title, const std::string& body,
                               int32_t uniqueId);
    void EventAlarmTest(int32_t minutesOnTheHour, int32_t uniqueId);
    // Today at the current local hour and the given minute, second 0: in the past when that
    // minute has gone by. None (logged) for a minute outside 0 to 59.
    std::optional<NotificationTime> GetNextEvent(int32_t minutesOnTheHour) const;
    // Checks once a second, up to six times in all, for the service to be ready, then clears
    // every scheduled notification.
    void CancelAllPreviousNotificationsRecursive();

    bool ServiceInitialized() const;
    // The three channels of the game, in the order they are declared.
    static std::vector<GameNotificationChannel> GameChannels();

private:
    NotificationTime Now() const;
    // `seconds` after now; none (logged) when that is no time a notification can have.
    std::optional<NotificationTime> After(double seconds, const char* what) const;
    Routine CancelRetry();

    bool startDone = false;
};
