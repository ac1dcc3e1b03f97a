#include "platform/render/DisplayWatch.h"

#include "platform/log/Log.h"

// Xlib names its own Screen and Time: it stays in this file, away from the engine's headers.
#include <X11/Xlib.h>

namespace {
void (*lostAction)() = nullptr;
XIOErrorHandler previous = nullptr;
bool started = false;

// If this returns, Xlib ends the process.
int OnLost(Display*) {
    Log::Error("render: the connection to the display was lost; the game ends");
    if (lostAction) lostAction();
    return 0;
}
} // namespace

namespace DisplayWatch {
void SetLostAction(void (*action)()) {
    lostAction = action;
}

void Start() {
    if (started) return;
    previous = XSetIOErrorHandler(&OnLost);
    started = true;
}

void Stop() {
    if (!started) return;
    XSetIOErrorHandler(previous);
    started = false;
}
} // namespace DisplayWatch
