#pragma once
// Turns the enabled cameras, renderers, lights and particle effects into a RenderFrame:
// culls each renderer against each camera's view volume (its far plane cut to the quality's
// draw distance and its layer mask), sorts opaque draws by material and mesh so that equal
// neighbours become one instanced batch, sorts see-through draws far to near, and lays out the
// billboards of particles and lamp glows. It keeps its lists between frames, so a steady
// scene allocates nothing.

#include "platform/render/Light.h"
#include "platform/render/MeshRendererBase.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"

#include <vector>

class FrameBuilder {
public:
    struct Scene {
        const std::vector<MeshRendererBase*>* renderers = nullptr;
        const std::vector<Camera*>* cameras = nullptr;
        const std::vector<Light*>* lights = nullptr;
        const std::vector<ParticleSystem*>* particles = nullptr;
    };

    // Most quads of particles and glows in one frame; more are left out.
    static constexpr uint32_t MaxBillboardQuads = 16384;

    void Build(const Scene& scene, int width, int height, const QualityLevel& quality,
               const RenderSettings& settings, RenderFrame& frame, DrawStats& stats);

private:
    struct Item {
        uint64_t materialId;
        uint64_t meshId;
        const Material* material;
        const std::shared_ptr<Mesh>* mesh;
        SubMesh range;
        const Matrix4* model;
        float distance;
    };

    void Lighting(const Scene& scene, const RenderSettings& settings, RenderFrame& frame);
    void AddPass(const Camera& camera, const Scene& scene, const QualityLevel& quality,
                 const RenderSettings& settings, RenderFrame& frame, DrawStats& stats);
    // `distance` from the camera to the middle of the renderer's bounds orders see-through draws.
    void Collect(const MeshRendererBase& r, float distance);
    void AddItems(const MeshRendererBase& r, const std::shared_ptr<Mesh>& mesh, const Matrix4& model,
                  int materialOffset, float distance);
    void Batch(std::vector<Item>& list, RenderFrame& frame, DrawStats& stats);
    void AddQuad(RenderFrame& frame, const Vector3& center, float size, const Color& color,
                 const Vector3& right, const Vector3& up);

    std::vector<Camera*> cameras;
    std::vector<Item> opaque;
    std::vector<Item> transparent;
};
