#pragma once
// Where the notification service shows a notification that falls due while the game runs:
// the desktop's notification daemon (DesktopNotifications) in a window, none headless, or
// whatever a test puts in the run's slot (NotificationService::SetDelivery).

#include "platform/sdk/NotificationTypes.h"

#include <string>

class NotificationDelivery {
public:
    virtual ~NotificationDelivery() = default;
    // Readies the delivery; empty when notifications can be shown, otherwise why not.
    virtual std::string Open() = 0;
    // Shows one notification; empty when it went out (or was handed on), otherwise why not.
    virtual std::string Show(const ScheduledNotification& notification) = 0;
    // A failure found after Show returned (a delivery that works in the background), or empty.
    virtual std::string TakeFailure() { return {}; }
};
