/*
 * Opens the SDL window with its GL context and links it to Screen. Open works in stages, and once
 * the GlWindow exists a failure simply returns: the destructor undoes whatever was reached.
 * Afterwards two callbacks feed the object: the event watch notes close requests, and Screen's
 * resolution handler stores the wanted mode. BeginFrame acts on the stored mode and then reports
 * the drawable size back to Screen; Swap shows the finished frame.
 */
#include "platform/render/GlWindow.h"

#include "platform/engine/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/DisplayWatch.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace {
// A variable that is set but empty counts as not set.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}
} // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const RendererOptions& options, std::string& why) {
    // Ctrl+C in a terminal should end the game, not become a quit event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // With neither an X nor a Wayland display named, only a console display (KMS/DRM) can show
    // a window: SDL tries that alone instead of falling back to its off-screen driver.
    bool noDesktop = !Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER");
    if (noDesktop) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    bool initialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The hint is dropped whether or not the start succeeded, so it cannot steer a later video
    // start.
    if (noDesktop) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!initialised) {
        why = noDesktop
                  ? std::string(
                        "no display: DISPLAY and WAYLAND_DISPLAY are not set, and no console display (") +
                        SDL_GetError() + ")"
                  : std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        why = std::string("no display: SDL has only its '") + (driver ? driver : "none") + "' video driver";
        // No GlWindow exists yet to do this in its destructor, so the subsystem is shut by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->options = options;
    if (std::strcmp(driver, "x11") == 0) {
        DisplayWatch::Start();
        w->watchesX11 = true;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullScreen && options.allowFullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Sizes of zero or less fall back to 1280 and 720, each on its own: 0 x 600 opens as 1280 x
    // 600.
    int width = options.width > 0 ? options.width : 1280, height = options.height > 0 ? options.height : 720;
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, flags);
    w->windowedWidth = width;
    w->windowedHeight = height;
    if (!w->window) {
        why = std::string("SDL window: ") + SDL_GetError();
        return nullptr; // the destructor shuts the video subsystem again
    }
    if (options.iconSize > 0) w->SetIcon(options.icon, options.iconSize);
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        why = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // epoxy can only ask a current context for its version, which it reports as major * 10 +
    // minor, so 3.3 is 33.
    SDL_GL_MakeCurrent(w->window, w->context);
    if (epoxy_gl_version() < 33) {
        why = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version()) + ")";
        return nullptr;
    }
    // A refused vsync is worth a log line but does not stop the window from opening.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::Plain("render: the display cannot wait for vertical sync (", SDL_GetError(), ")");
    SDL_AddEventWatch(reinterpret_cast<SDL_EventFilter>(&GlWindow::WatchEvents), w.get());
    // Screen learns the real drawable size here, before the first frame. On high-DPI displays it
    // can exceed the window size asked for.
    w->TrackSize();
    GlWindow* raw = w.get();
    // The request is only stored; ApplyResolution carries it out at the next BeginFrame, so the
    // size does not change in the middle of a frame. If several arrive before then, the last one
    // wins. The captured raw pointer is why the destructor must clear the handler.
    Screen::SetResolutionHandler([raw](int rw, int rh, bool fs) {
        raw->resolutionPending = true;
        raw->wantedWidth = rw;
        raw->wantedHeight = rh;
        raw->wantedFullScreen = fs;
    });
    return w;
}

// The callbacks go first because both point at this object. The context is deleted before its
// window, the window before the video subsystem shuts, and DisplayWatch stops only after SDL has
// let go of the display. The null checks cover a window that Open gave up on halfway.
GlWindow::~GlWindow() {
    Screen::SetResolutionHandler(nullptr);
    SDL_DelEventWatch(reinterpret_cast<SDL_EventFilter>(&GlWindow::WatchEvents), this);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (watchesX11) DisplayWatch::Stop();
}

// SDL runs a watch as an event is added to the queue, possibly on another thread, hence the atomic
// flag. The event itself stays queued for the input code.
int GlWindow::WatchEvents(void* self, void* event) {
    auto* w = static_cast<GlWindow*>(self);
    auto* e = static_cast<SDL_Event*>(event);
    if (e->type == SDL_QUIT) w->closeRequested = true;
    // The id check keeps the closing of some other SDL window from counting as ours.
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_CLOSE &&
        e->window.windowID == SDL_GetWindowID(w->window))
        w->closeRequested = true;
    return 1;
}

// Expects RGBA, four bytes a pixel: a 32 x 32 icon must hold exactly 4096 bytes. A bad icon is
// logged and Open carries on.
void GlWindow::SetIcon(std::vector<uint8_t> pixels, int size) {
    if (pixels.size() != static_cast<size_t>(size) * static_cast<size_t>(size) * 4) {
        Log::Error("render: the window icon has ", pixels.size(), " bytes, not ", size, " x ", size,
                   " pixels; the window keeps the system's icon");
        return;
    }
    // The surface borrows `pixels` instead of copying them, so the vector must outlive it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("render: no window icon (", SDL_GetError(), ")");
        return;
    }
    SDL_SetWindowIcon(window, surface); // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

// Pumping comes first, so the event watch has seen a close request before the queue is emptied.
// The size is read last to pick up a change of mode made just before.
void GlWindow::BeginFrame() {
    SDL_PumpEvents();
    if (options.drainEvents) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ApplyResolution();
    TrackSize();
}

void GlWindow::ApplyResolution() {
    if (!resolutionPending) return;
    resolutionPending = false;
    bool fullScreen = wantedFullScreen && options.allowFullScreen;
    if (wantedFullScreen && !options.allowFullScreen)
        Log::Plain("render: full screen is switched off; staying in a window");
    bool wasFullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    // Saved only on the way from window to full screen; a repeated full-screen request would
    // otherwise store the screen's size as the window's.
    if (fullScreen && !wasFullScreen) SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (fullScreen) return;
    // Without a size asked for, the window gets back the size it had before full screen (not
    // every window manager gives it back by itself).
    int width = wantedWidth > 0 && wantedHeight > 0 ? wantedWidth : windowedWidth;
    int height = wantedWidth > 0 && wantedHeight > 0 ? wantedHeight : windowedHeight;
    // A request without a size, made while already in a window, leaves the size the user chose
    // alone.
    if (width > 0 && height > 0 && (wantedWidth > 0 || wasFullScreen))
        SDL_SetWindowSize(window, width, height);
}

void GlWindow::TrackSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // Keeping the last good size spares users of Screen a zero height, for example in an aspect
    // ratio.
    if (w <= 0 || h <= 0) return; // minimised
    if (w != drawableWidth || h != drawableHeight) {
        drawableWidth = w;
        drawableHeight = h;
        Screen::SetSize(w, h);
    }
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window);
}
