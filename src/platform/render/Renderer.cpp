/*
 * Runs each frame against an exchangeable backend, with a NullBackend in place whenever no window
 * is open, so calls need no null check. Render lets the painters fill the overlay, builds the
 * frame from the registered components and draws it. The frameDrawn flag links the steps: it is
 * true from the draw until EndFrame, and it decides whether EndFrame presents and whether a
 * screenshot is written at once or queued.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/GlBackend.h"
#include "platform/render/NullBackend.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScreenshotWriter.h"

#include <algorithm>

Renderer::Renderer() : backend(std::make_unique<NullBackend>()) {}

Renderer::~Renderer() {
    // Declared before the frame and overlay, the backend would otherwise be destroyed after them;
    // this makes it go first.
    backend.reset();
}

Renderer& Renderer::Of(Engine& engine) {
    return engine.System<Renderer>();
}

Renderer* Renderer::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSystem<Renderer>() : nullptr;
}

bool Renderer::Open(const RendererOptions& options) {
    backend.reset(); // a window that is open closes first
    if (options.windowed) {
        std::string why;
        backend = GlBackend::Create(options, why);
        if (backend) {
            Log::Plain("render: window ", Screen::Width(), "x", Screen::Height(), " (", backend->Name(), ")");
            return true;
        }
        Log::Plain("render: no window can be opened (", why, "); drawing headless");
    }
    backend = std::make_unique<NullBackend>();
    // Without a window the requested size becomes the screen size; a zero or negative one leaves
    // the current size alone.
    if (options.width > 0 && options.height > 0) Screen::SetSize(options.width, options.height);
    return false;
}

void Renderer::Close() {
    backend.reset();
    backend = std::make_unique<NullBackend>();
}

int Renderer::AddOverlayPainter(OverlayPainter painter) {
    // Ids start at 1, so 0 can mean that nothing was added. While painters run, a new one waits in
    // paintersAdded, because growing the painters vector would invalidate the loop in Render.
    if (!painter) return 0;
    (painting ? paintersAdded : painters).push_back({++lastPainterId, std::move(painter)});
    return lastPainterId;
}

void Renderer::RemoveOverlayPainter(int id) {
    // Only marked: a painter may remove itself (or another) while the painters run.
    for (Painter& p : painters)
        if (p.id == id) p.removed = true;
    // The waiting list is not the one being walked, so its entries can be erased at once.
    std::erase_if(paintersAdded, [id](const Painter& p) { return p.id == id; });
}

void Renderer::BeginFrame() {
    frameDrawn = false;
    backend->BeginFrame();
    overlay.Clear();
}

void Renderer::Render() {
    // Nothing to show and nobody looking: a headless game run skips the whole frame.
    if (!BuildsFrames()) return;
    painting = true;
    for (Painter& p : painters) {
        if (p.removed) continue;
        // A throwing painter must not stop the others or leave the painting flag set, which would
        // keep later additions waiting.
        try {
            p.paint(overlay);
        } catch (const std::exception& e) {
            Log::Error("overlay painter ", p.id, " failed: ", e.what());
        } catch (...) {
            Log::Error("overlay painter ", p.id, " failed");
        }
    }
    painting = false;
    if (!paintersAdded.empty() ||
        std::any_of(painters.begin(), painters.end(), [](auto& p) { return p.removed; })) {
        // Safe now that the loop is over. Painters added during it join at the end and first paint
        // in the next frame.
        std::erase_if(painters, [](const Painter& p) { return p.removed; });
        for (Painter& p : paintersAdded)
            painters.push_back(std::move(p));
        paintersAdded.clear();
    }

    FrameBuilder::Scene scene{&renderers.Items(), &cameras.Items(), &lights.Items(), &particles.Items()};
    builder.Build(scene, Screen::Width(), Screen::Height(), QualitySettings::Current(),
                  RenderSettings::Active(), frame, stats);
    // A pointer, not a copy: once the next BeginFrame clears the overlay, LastFrame shows it
    // empty.
    frame.overlay = &overlay;
    stats.overlayCommands = static_cast<int>(overlay.Commands().size());
    stats.drawCalls += stats.overlayCommands;
    backend->DrawFrame(frame);
    frameDrawn = true;

    // Taken after the draw and before Present. The queue is emptied even when a write fails, so a
    // failed path is counted but not tried again.
    for (const std::string& path : pendingScreenshots)
        WriteScreenshot(path);
    pendingScreenshots.clear();
}

void Renderer::EndFrame() {
    if (frameDrawn) backend->Present();
    frameDrawn = false;
}

void Renderer::SceneUnloading() {
    RenderSettings::Reset();
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (path.empty()) {
        Log::Error("screenshot: no file name given");
        return false;
    }
    if (!backend->IsWindowed()) {
        Log::Plain("screenshot ", path, ": rendering is headless, no picture exists to save");
        return false;
    }
    if (frameDrawn) return WriteScreenshot(path);
    // True here means only that the path was queued; a later failure shows in the log and in
    // FailedScreenshots.
    pendingScreenshots.push_back(path);
    return true;
}

bool Renderer::WriteScreenshot(const std::string& path) {
    int w = 0, h = 0;
    if (!backend->ReadPixels(screenshotPixels, w, h)) {
        Log::Error("screenshot ", path, ": the picture could not be read back");
        ++failedScreenshots;
        return false;
    }
    bool written = ScreenshotWriter::WritePng(path, w, h, screenshotPixels);
    if (!written) ++failedScreenshots;
    return written;
}
