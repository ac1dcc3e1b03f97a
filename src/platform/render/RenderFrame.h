#pragma once
// One frame as the backends receive it: per camera a pass with its view, its sorted draw
// batches (runs of one mesh range with one material, drawn as instances) and its glowing
// billboards, followed by the overlay. The renderer fills it without knowing the backend, so
// the headless backend counts exactly what the window would draw.

#include "platform/engine/MathTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Overlay.h"

#include <cstdint>
#include <memory>
#include <vector>

struct DrawBatch {
    const std::shared_ptr<Mesh>* mesh = nullptr; // owned by a renderer for the whole frame
    SubMesh range;
    const Material* material = nullptr;
    uint32_t firstInstance = 0; // into RenderFrame::instances
    uint32_t instanceCount = 0;
};

// A corner of a camera-facing quad; four per quad, in RenderFrame::billboards.
struct BillboardVertex {
    Vector3 position;
    Vector2 uv;
    uint8_t r, g, b, a;
};

struct CameraPass {
    Matrix4 viewProjection{1.f};
    Vector3 cameraPosition{0.f};
    Vector4 viewDepth{0, 0, 1, 0}; // depth along the view axis: dot(p, xyz) + w
    CameraClear clear = CameraClear::Sky;
    Color clearColor;
    Vector4 rect{0, 0, 1, 1}; // normalised viewport
    uint32_t firstBatch = 0;
    uint32_t opaqueBatchCount = 0; // then the see-through and additive ones
    uint32_t transparentBatchCount = 0;
    uint32_t firstBillboardQuad = 0;
    uint32_t billboardQuadCount = 0;
    bool fog = false;
    float fogStart = 0, fogEnd = 1;
    Color fogColor;
};

struct SceneLighting {
    Vector3 towardLight{0, 1, 0}; // unit vector from surfaces to the sun
    Color lightColor{0, 0, 0, 1}; // colour × intensity
    Color ambient;
};

struct RenderFrame {
    int width = 1, height = 1;             // the window, in pixels (overlay coordinates)
    int renderWidth = 1, renderHeight = 1; // the 3D scene after the quality's resolution scale
    SceneLighting lighting;
    std::vector<CameraPass> passes;
    std::vector<DrawBatch> batches;
    std::vector<Matrix4> instances;
    std::vector<BillboardVertex> billboards;
    const OverlayList* overlay = nullptr;

    void Clear() {
        passes.clear();
        batches.clear();
        instances.clear();
        billboards.clear();
        overlay = nullptr;
    }
};

// What the last frame drew.
struct DrawStats {
    long frames = 0; // frames rendered so far
    int cameras = 0;
    int drawCalls = 0;    // batches + billboard passes + overlay commands
    int meshesDrawn = 0;  // mesh ranges that passed culling (instances)
    int meshesCulled = 0; // renderers outside a camera's view or draw distance
    long triangles = 0;
    int billboards = 0; // particles and lamp glows
    int overlayCommands = 0;
    int renderWidth = 0, renderHeight = 0;
};
