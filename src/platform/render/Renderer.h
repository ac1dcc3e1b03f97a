#pragma once
// The rendering system of an engine: draws every enabled camera's view of the scene, then the
// interface overlay, through one of two backends: a window with OpenGL 3.3 (SDL2 + libepoxy),
// or a headless one that draws nothing but counts what would be drawn.
//
// Frame order: BeginFrame (window events, size changes, the overlay is emptied) · Render
// (overlay painters run, the scene and overlay are drawn, queued screenshots are taken) ·
// EndFrame (the picture is shown). Between Render and EndFrame - in routines waiting for the
// end of the frame - a screenshot is taken at once.
//
// The interface reaches the frame's overlay with Renderer::Of(engine).Overlay(), or better
// registers a painter with AddOverlayPainter, which runs in Render right before the overlay
// is drawn whatever the order of the systems.

#include "platform/engine/SystemRegistry.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Engine;

struct RendererOptions {
    bool windowed = false; // ask for a window; without a display the renderer stays headless
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool allowFullScreen = true; // false keeps a window even when the game asks for full screen
    bool vsync = false;
    bool hidden = false;      // create the window without showing it
    bool drainEvents = false; // throw away window events nobody else reads (no input system)
    std::string title = "Pedal Rush";
    // The window's icon: iconSize x iconSize pixels of 4 bytes (RGBA), rows from the top; none
    // when empty.
    std::vector<uint8_t> icon;
    int iconSize = 0;
};

class Renderer : public EngineSystem {
public:
    Renderer(); // headless until Open
    ~Renderer() override;

    // The engine's renderer (made headless on first use).
    static Renderer& Of(Engine& engine);
    // The running engine's renderer, if there is one.
    static Renderer* Find();

    // Chooses the backend: a window when asked for and one can be opened (otherwise this says so
    // once in the log and stays headless). True when a window is open.
    bool Open(const RendererOptions& options);
    // Back to headless.
    void Close();
    bool IsWindowed() const { return backend->IsWindowed(); }
    const char* BackendName() const { return backend->Name(); }
    // The player closed the window.
    bool CloseRequested() const { return backend->CloseRequested(); }
    // The SDL_Window, for the input system; none headless.
    void* NativeWindow() const { return backend->NativeWindow(); }

    // The overlay list of the current frame, in window pixels with the origin at the top-left.
    OverlayList& Overlay() { return overlay; }
    using OverlayPainter = std::function<void(OverlayList&)>;
    int AddOverlayPainter(OverlayPainter painter);
    void RemoveOverlayPainter(int id);

    // Saves the picture as a PNG. Called while a frame is being built, the file is written
    // when that frame has been drawn; called after Render (end-of-frame routines), at once;
    // between frames, after the next frame. Headless there is no picture: logged, false.
    bool SaveScreenshot(const std::string& path);
    size_t PendingScreenshots() const { return pendingScreenshots.size(); }
    // Screenshots that could not be read back or written (each also in the error log).
    int FailedScreenshots() const { return failedScreenshots; }

    // Headless, the frame is still built (and counted in Stats) unless this is cleared: tests
    // inspect it, a headless game run does not need it.
    bool buildHeadlessFrames = true;
    // Whether frames are built at all: in a window, or headless while buildHeadlessFrames is on.
    bool BuildsFrames() const { return buildHeadlessFrames || backend->IsWindowed(); }

    // What the last frame drew.
    const DrawStats& Stats() const { return stats; }
    const RenderFrame& LastFrame() const { return frame; }

    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;
    void SceneUnloading() override;

    // Enabled components register themselves here (OnEnable/OnDisable).
    RenderRegistry<MeshRendererBase> renderers;
    RenderRegistry<Camera> cameras;
    RenderRegistry<Light> lights;
    RenderRegistry<ParticleSystem> particles;

private:
    bool WriteScreenshot(const std::string& path);

    std::unique_ptr<RenderBackend> backend;
    FrameBuilder builder;
    RenderFrame frame;
    DrawStats stats;
    OverlayList overlay;
    struct Painter {
        int id;
        OverlayPainter paint;
        bool removed = false;
    };
    std::vector<Painter> painters;
    std::vector<Painter> paintersAdded; // while painting: joined afterwards
    bool painting = false;
    int lastPainterId = 0;
    std::vector<std::string> pendingScreenshots;
    std::vector<uint8_t> screenshotPixels;
    bool frameDrawn = false; // between Render and EndFrame
    int failedScreenshots = 0;
};
