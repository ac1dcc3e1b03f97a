#pragma once
// Draws frames into an SDL2 window with OpenGL 3.3 core (through libepoxy): per camera the
// opaque batches (instanced, one material upload per draw), the see-through ones, the glowing
// billboards; at a resolution scale below 1 into a smaller framebuffer stretched to the
// window; then the overlay with a scissor per command. SDL and GL stay inside the .cpp files.

#include "platform/render/GlMeshCache.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/GlWindow.h"
#include "platform/render/RenderBackend.h"

#include <memory>
#include <string>

class GlBackend : public RenderBackend {
public:
    // None (with the reason in `why`) when no window or no GL 3.3 context can be had.
    static std::unique_ptr<GlBackend> Create(const RendererOptions& options, std::string& why);
    ~GlBackend() override;

    const char* Name() const override { return "gl"; }
    bool IsWindowed() const override { return true; }
    void BeginFrame() override;
    void DrawFrame(const RenderFrame& frame) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void Present() override;
    bool CloseRequested() const override { return window->CloseRequested(); }
    void* NativeWindow() const override { return window->Handle(); }

private:
    GlBackend() = default;
    bool Init(std::string& why);
    void Upload(unsigned buffer, size_t& capacity, const void* data, size_t bytes, unsigned target);
    void PrepareSceneTarget(int width, int height);
    void DrawPass(const RenderFrame& frame, const CameraPass& pass, int targetWidth, int targetHeight);
    struct LitProgram {
        GlProgram program;
        int viewProjection = -1, viewDepth = -1, material = -1, towardLight = -1, lightColor = -1,
            ambient = -1, fog = -1, fogColor = -1, texture = -1;
        long uniformsPass = -1; // the pass whose view and light it holds
    };
    enum class Build { NotTried, Done, Failed };
    bool BuildLit(LitProgram& lit, const ShaderSource& source, std::string& why);
    // The textured and the billboard programs are built when first drawn with: many scenes use
    // neither, and every program costs the driver memory. None when that fails (logged once).
    LitProgram* TexturedProgram();
    bool BillboardReady();
    void SetPassUniforms(LitProgram& lit, const RenderFrame& frame, const CameraPass& pass);
    void DrawBatches(const RenderFrame& frame, const CameraPass& pass, uint32_t first, uint32_t count,
                     bool blended);
    void DrawOverlay(const RenderFrame& frame);
    void BindTexture(const std::shared_ptr<Texture>& texture, bool repeat);

    std::unique_ptr<GlWindow> window;
    LitProgram lit, litTextured;
    GlProgram billboard, overlay;
    Build litTexturedBuild = Build::NotTried, billboardBuild = Build::NotTried;
    long passesDrawn = 0;
    struct {
        int viewProjection, viewDepth, fog;
    } billboardUniform{};
    struct {
        int screenSize, texture;
    } overlayUniform{};
    GlMeshCache meshes;
    GlTextureCache textures;
    unsigned samplers[4] = {}; // [repeat * 2 + linear]
    unsigned instanceBuffer = 0;
    size_t instanceCapacity = 0;
    unsigned billboardVao = 0, billboardVbo = 0, billboardIbo = 0;
    size_t billboardCapacity = 0;
    unsigned overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    size_t overlayVertexCapacity = 0, overlayIndexCapacity = 0;
    unsigned sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
    unsigned boundTexture = 0;
    unsigned boundSampler = 0;
    long framesDrawn = 0;
    long flushTriangles = 0; // software rasterisers: flush after this many triangles
    long trianglesSinceFlush = 0;
    bool glErrorReported = false;
};
