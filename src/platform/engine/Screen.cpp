#include "platform/engine/Screen.h"

namespace {
int width = 1280;
int height = 720;
bool fullScreen = false;
int sleepTimeout = -1;
std::function<void(int, int, bool)> handler;
} // namespace

namespace Screen {
int Width() { return width; }
int Height() { return height; }
bool FullScreen() { return fullScreen; }
float Dpi() { return 96.f; }
void SetSize(int w, int h) {
    if (w > 0) width = w;
    if (h > 0) height = h;
}
void SetResolution(int w, int h, bool fs) {
    fullScreen = fs;
    if (handler) handler(w, h, fs);
    else SetSize(w, h);
}
void SetFullScreen(bool fs) { SetResolution(width, height, fs); }
int SleepTimeout() { return sleepTimeout; }
void SetSleepTimeout(int s) { sleepTimeout = s; }
void SetResolutionHandler(std::function<void(int, int, bool)> h) { handler = std::move(h); }
} // namespace Screen
