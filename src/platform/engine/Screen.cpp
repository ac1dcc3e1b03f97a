#include "platform/engine/Screen.h"

#include "platform/engine/RunContext.h"

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    int sleepTimeout = -1;
    std::function<void(int, int, bool)> handler;
};
const ScreenState& Read() {
    return RunStateOrDefaults<ScreenState>();
}
} // namespace

namespace Screen {
int Width() {
    return Read().width;
}
int Height() {
    return Read().height;
}
bool FullScreen() {
    return Read().fullScreen;
}
float Dpi() {
    return 96.f;
}
void SetSize(int w, int h) {
    ScreenState* s = RunStateToChange<ScreenState>("Screen::SetSize");
    if (!s) return;
    if (w > 0) s->width = w;
    if (h > 0) s->height = h;
}
void SetResolution(int w, int h, bool fs) {
    ScreenState* s = RunStateToChange<ScreenState>("Screen::SetResolution");
    if (!s) return;
    s->fullScreen = fs;
    if (s->handler)
        s->handler(w, h, fs);
    else
        SetSize(w, h);
}
void SetFullScreen(bool fs) {
    // No size: leaving full screen gives the window back the size it had before.
    SetResolution(0, 0, fs);
}
int SleepTimeout() {
    return Read().sleepTimeout;
}
void SetSleepTimeout(int seconds) {
    if (ScreenState* s = RunStateToChange<ScreenState>("Screen::SetSleepTimeout")) s->sleepTimeout = seconds;
}
void SetResolutionHandler(std::function<void(int, int, bool)> h) {
    // Clearing a handler with no engine left is the normal end of a window: nothing to say.
    ScreenState* s =
        h ? RunStateToChange<ScreenState>("Screen::SetResolutionHandler") : RunState<ScreenState>();
    if (s) s->handler = std::move(h);
}
} // namespace Screen
