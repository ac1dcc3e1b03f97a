#pragma once
// Shows notifications on the desktop through libnotify, loaded when first opened so that the
// game runs where it is missing. It needs a session bus (DBUS_SESSION_BUS_ADDRESS) and a
// notification daemon on it; each notification goes out on a thread of its own, so that a
// slow daemon never holds a frame, and a refusal is reported through TakeFailure.

#include "platform/sdk/NotificationDelivery.h"

#include <memory>
#include <mutex>
#include <string>

class SdkWorker;

class DesktopNotifications : public NotificationDelivery {
public:
    static constexpr const char* Library = "libnotify.so.4";

    explicit DesktopNotifications(std::string appName);
    ~DesktopNotifications() override;

    std::string Open() override;
    std::string Show(const ScheduledNotification& notification) override;
    std::string TakeFailure() override;

    struct Api; // the libnotify and GLib calls used, looked up when opened

private:
    void Failed(std::string why);

    std::string appName;
    std::unique_ptr<Api> api;
    std::unique_ptr<SdkWorker> worker;
    std::mutex mutex;
    std::string failure; // guarded by mutex
};
