#pragma once
// What the game hands the local-notification service: the channels it declares once per
// launch and the notifications it schedules, and the record the service keeps of each
// scheduled one.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Times are absolute instants; a local wall-clock time is turned into one by whoever makes it.
using NotificationClock = std::chrono::system_clock;
using NotificationTime = NotificationClock::time_point;

enum class NotificationStyle { None = 0, NoSound = 2, Default = 3, Popup = 4 };
enum class PrivacyMode { Secret = -1, Private = 0, Public = 1 };

struct GameNotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    bool ShowsBadge = false;
    bool ShowLights = false;
    bool Vibrates = false;
    bool HighPriority = false;
    NotificationStyle Style = NotificationStyle::Default;
    PrivacyMode Privacy = PrivacyMode::Private;
    std::vector<int> VibrationPattern; // milliseconds: pause, buzz, pause, buzz...
};

// A notification the game fills in before scheduling it.
struct GameNotification {
    std::string Title;
    std::string Body;
    std::string Group;                            // the channel's id
    std::optional<NotificationTime> DeliveryTime; // none: at once
    std::string SmallIcon;
    std::string LargeIcon;
    std::optional<int32_t> Id; // none: the service picks a free one
    std::optional<int64_t> BadgeNumber;
};

// One notification waiting for its time, as the service keeps it (also across launches).
struct ScheduledNotification {
    int32_t id = 0;
    NotificationTime deliveryTime;
    std::string title;
    std::string body;
    std::string channel;
    std::string smallIcon;
    std::string largeIcon;
    std::optional<int64_t> badgeNumber;
    bool reschedule = false;
};
