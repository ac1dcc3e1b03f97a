/*
 * Loads libnotify at run time and sends notifications from a worker thread. Open has to succeed
 * first: it looks up the calls, starts the library and only then creates the worker. Show queues
 * its work and returns at once, so an empty result means "queued", not "shown". A refusal surfaces
 * later, in the failure text that the worker writes and TakeFailure empties, both under one mutex.
 */
#include "platform/sdk/DesktopNotifications.h"

#include "platform/sdk/SdkWorker.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace {
// GLib's error record, as libnotify hands it back.
struct GErrorRecord {
    uint32_t domain;
    int code;
    char* message;
};
} // namespace

struct DesktopNotifications::Api {
    void* library = nullptr;
    int (*init)(const char* appName) = nullptr;
    void (*uninit)() = nullptr;
    void* (*create)(const char* summary, const char* body, const char* icon) = nullptr;
    int (*show)(void* notification, GErrorRecord** error) = nullptr;
    void (*unref)(void* object) = nullptr;
    void (*freeError)(GErrorRecord* error) = nullptr;

    // The library stays loaded: GLib's types and its bus connection cannot be unloaded.
    ~Api() {
        // Open clears uninit when a lookup or notify_init fails, so a library that never started
        // is not shut down here.
        if (uninit) uninit();
    }
};

DesktopNotifications::DesktopNotifications(std::string name) : appName(std::move(name)) {}

DesktopNotifications::~DesktopNotifications() {
    worker.reset(); // joins before the library goes
}

std::string DesktopNotifications::Open() {
    // A call after a success changes nothing. After a failure api is still null, so Open can be
    // tried again.
    if (api) return {};
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return "there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
    auto loaded = std::make_unique<Api>();
    loaded->library = dlopen(Library, RTLD_NOW | RTLD_LOCAL);
    if (!loaded->library) {
        const char* why = dlerror();
        return std::string(Library) + " could not be loaded (" + (why ? why : "unknown reason") + ")";
    }
    // Takes the function type from the slot itself, so each field's declaration decides the cast
    // given to dlsym's untyped address.
    auto find = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(loaded->library, name));
        return slot != nullptr;
    };
    // GLib's calls come with libnotify, which links them.
    if (!find(loaded->init, "notify_init") || !find(loaded->uninit, "notify_uninit") ||
        !find(loaded->create, "notify_notification_new") || !find(loaded->show, "notify_notification_show") ||
        !find(loaded->unref, "g_object_unref") || !find(loaded->freeError, "g_error_free")) {
        loaded->uninit = nullptr;
        return std::string(Library) + " lacks the calls the game needs";
    }
    if (!loaded->init(appName.c_str())) {
        loaded->uninit = nullptr;
        return "libnotify refused to start";
    }
    api = std::move(loaded);
    worker = std::make_unique<SdkWorker>("notifications");
    return {};
}

std::string DesktopNotifications::Show(const ScheduledNotification& notification) {
    if (!api) return "the desktop notifications were not opened";
    // The launcher's icon stands for the game's icon resources on the desktop.
    worker->Post([this, title = notification.title, body = notification.body] {
        // The title and body are copies, since the caller's notification may be gone by the time
        // this runs.
        void* shown = api->create(title.c_str(), body.c_str(), "pedal-rush");
        if (!shown) return Failed("libnotify could not make a notification");
        GErrorRecord* error = nullptr;
        if (!api->show(shown, &error)) {
            Failed(std::string("the notification daemon refused: ") +
                   (error && error->message ? error->message : "no reason given"));
        }
        // Freed only after its message has been copied into the failure text.
        if (error) api->freeError(error);
        api->unref(shown);
    });
    return {};
}

std::string DesktopNotifications::TakeFailure() {
    std::lock_guard lock(mutex);
    return std::exchange(failure, std::string());
}

void DesktopNotifications::Failed(std::string why) {
    std::lock_guard lock(mutex);
    // The first refusal is kept until TakeFailure collects it; later ones are dropped in the
    // meantime.
    if (failure.empty()) failure = std::move(why);
}
