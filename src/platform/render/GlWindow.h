#pragma once
// The SDL2 window with its OpenGL 3.3 core context. It keeps Screen's size equal to the
// drawable size and carries out Screen::SetResolution requests at the start of a frame.
// It never takes events away from the input system: it only pumps SDL's queue and watches
// for the window being closed (and, with drainEvents, empties the queue when nobody reads it).

#include "platform/render/Renderer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

class GlWindow {
public:
    // None when there is no display or no GL 3.3; `why` then says what failed. SDL's offscreen
    // and dummy video drivers are no display: nobody would see the window.
    static std::unique_ptr<GlWindow> Open(const RendererOptions& options, std::string& why);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    void BeginFrame();
    void Swap();
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    bool CloseRequested() const { return closeRequested; }
    SDL_Window* Handle() const { return window; }

private:
    GlWindow() = default;
    void TrackSize();
    void SetIcon(std::vector<uint8_t> pixels, int size);
    void ApplyResolution();
    static int WatchEvents(void* self, void* event);

    SDL_Window* window = nullptr;
    bool watchesX11 = false; // DisplayWatch runs while this window is open
    void* context = nullptr;
    RendererOptions options;
    int drawableWidth = 0, drawableHeight = 0;
    std::atomic<bool> closeRequested{false};
    bool resolutionPending = false;
    int wantedWidth = 0, wantedHeight = 0;
    bool wantedFullScreen = false;
    int windowedWidth = 0, windowedHeight = 0; // the window's size before it went full screen
};
