#pragma once
// The size of the game's screen (window or headless frame buffer) in pixels, and the requests
// to change it. The rendering backend answers the requests; headless runs keep the numbers.
// Each engine has its own screen; with no engine alive it reads as 1280 x 720 windowed and a
// change is logged and dropped.

#include <functional>

namespace Screen {
int Width();
int Height();
bool FullScreen();
float Dpi();
// Set by the rendering backend when the window changes.
void SetSize(int width, int height);
// Asks for a new resolution or fullscreen switch; the backend applies it at the next frame.
void SetResolution(int width, int height, bool fullScreen);
void SetFullScreen(bool fullScreen);
// Seconds before the screen dims while nobody touches it; -1 never dims.
int SleepTimeout();
void SetSleepTimeout(int seconds);
// The backend installs this to carry out SetResolution/SetFullScreen.
void SetResolutionHandler(std::function<void(int, int, bool)> handler);
} // namespace Screen
