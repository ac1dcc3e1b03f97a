/*
 * Turns cameras, renderers, particles and lights into one RenderFrame: flat lists of batches,
 * instance matrices and billboard vertices, which each pass addresses by a start and a count.
 * Build resets the frame, works out the lighting once, then adds a pass per active camera in
 * drawing order. Within a pass, renderers go through Collect and AddItems into the opaque and
 * transparent lists, which are sorted and then merged by Batch. Those lists are reused between
 * passes, so they must be cleared before they are filled.
 */
#include "platform/render/FrameBuilder.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace {

const Material& DefaultMaterial() {
    // One shared instance, so that meshes without a material carry the same id and can still be
    // batched together.
    static const Material material("Default", Color(0.75f, 0.75f, 0.75f, 1.f));
    return material;
}

bool LayerVisible(unsigned mask, const GameObject* object) {
    int layer = object ? object->layer : 0;
    // Shifting a 32-bit mask by a negative count or by 32 and more is undefined, so such layers
    // are simply not drawn.
    if (layer < 0 || layer > 31) return false;
    return (mask >> layer) & 1u;
}

} // namespace

void FrameBuilder::Build(const Scene& scene, int width, int height, const QualityLevel& quality,
                         const RenderSettings& settings, RenderFrame& frame, DrawStats& stats) {
    frame.Clear();
    // The frame counter is the one figure that outlives the reset.
    long frames = stats.frames;
    stats = DrawStats{};
    stats.frames = frames + 1;
    frame.width = std::max(width, 1);
    frame.height = std::max(height, 1);
    float scale = std::clamp(quality.resolutionScale, 0.1f, 1.f);
    // 1366 x 768 at scale 0.75 gives 1025 x 576, since 1024.5 rounds up; at least one pixel
    // remains either way.
    frame.renderWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.width) * scale)));
    frame.renderHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.height) * scale)));
    stats.renderWidth = frame.renderWidth;
    stats.renderHeight = frame.renderHeight;
    Lighting(scene, settings, frame);

    cameras.clear();
    if (scene.cameras)
        for (Camera* c : *scene.cameras)
            if (c->IsActiveAndEnabled()) cameras.push_back(c);
    std::sort(cameras.begin(), cameras.end(), Camera::DrawsBefore);
    for (Camera* c : cameras)
        AddPass(*c, scene, quality, settings, frame, stats);
    stats.cameras = static_cast<int>(frame.passes.size());
}

void FrameBuilder::Lighting(const Scene& scene, const RenderSettings& settings, RenderFrame& frame) {
    frame.lighting = SceneLighting{};
    frame.lighting.ambient = settings.ambientLight;
    // The strongest active directional light wins, and the first found wins a tie. Without one,
    // the SceneLighting defaults stay.
    const Light* sun = nullptr;
    if (scene.lights)
        for (const Light* l : *scene.lights)
            if (l->type == LightType::Directional && l->IsActiveAndEnabled())
                if (!sun || l->intensity > sun->intensity) sun = l;
    if (sun) {
        frame.lighting.towardLight = -glm::normalize(sun->transform->Forward());
        frame.lighting.lightColor = sun->color * std::max(sun->intensity, 0.f);
    }
}

void FrameBuilder::AddPass(const Camera& camera, const Scene& scene, const QualityLevel& quality,
                           const RenderSettings& settings, RenderFrame& frame, DrawStats& stats) {
    CameraPass pass;
    float farPlane = std::min(camera.farClipPlane, quality.drawDistance);
    pass.viewProjection = camera.ProjectionMatrix(farPlane) * camera.ViewMatrix();
    pass.cameraPosition = camera.transform->Position();
    Vector3 forward = camera.transform->Forward();
    // The dot product with (point, 1) is the depth along the view. A camera at z = 10 facing +z
    // gives (0, 0, 1, -10), so a point at z = 25 has depth 15.
    pass.viewDepth = Vector4(forward, -glm::dot(forward, pass.cameraPosition));
    pass.clear = camera.clearFlags;
    pass.clearColor = camera.clearFlags == CameraClear::Sky ? settings.skyColor : camera.backgroundColor;
    pass.rect = camera.rect;
    if (settings.fog) {
        pass.fog = true;
        pass.fogEnd = std::min(settings.fogEndDistance, farPlane);
        // Keeps the start below a positive end, so that the fog's range cannot shrink to zero: an
        // end of 100 allows a start of 99.9 at most.
        pass.fogStart = std::min(settings.fogStartDistance, pass.fogEnd * 0.999f);
        pass.fogColor = settings.fogColor;
    } else if (farPlane < camera.farClipPlane) {
        // The draw distance cuts the view short: a haze in the sky's colour hides the edge.
        pass.fog = true;
        // A draw distance of 500 fades from 300 to 490, so the haze is complete before geometry is
        // cut off.
        pass.fogStart = farPlane * 0.6f;
        pass.fogEnd = farPlane * 0.98f;
        pass.fogColor = settings.skyColor;
    }

    Frustum frustum = Frustum::FromMatrix(pass.viewProjection);
    opaque.clear();
    transparent.clear();
    if (scene.renderers)
        for (const MeshRendererBase* r : *scene.renderers) {
            if (!r->IsActiveAndEnabled() || !LayerVisible(camera.cullingMask, r->gameObject)) continue;
            // A renderer may have no mesh of its own and still draw through its bone parts.
            if (!r->GetMesh() && r->BonePartCount() == 0) continue;
            // Skinned figures work their bounds out afresh: once here serves culling and sorting.
            Bounds bounds = r->GetBounds();
            if (!frustum.Intersects(bounds)) {
                ++stats.meshesCulled;
                continue;
            }
            Collect(*r, glm::length(bounds.center - pass.cameraPosition));
        }
    // Batch compares an item with the open batch alone, so equal material, mesh and range must end
    // up side by side here.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        if (a.materialId != b.materialId) return a.materialId < b.materialId;
        if (a.meshId != b.meshId) return a.meshId < b.meshId;
        return a.range.firstIndex < b.range.firstIndex;
    });
    // Blending needs the farthest surfaces drawn first, so distance outranks material, even where
    // that splits batches.
    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.materialId < b.materialId;
    });
    pass.firstBatch = static_cast<uint32_t>(frame.batches.size());
    // The opaque batches must go in first: the pass finds the transparent ones directly after them
    // by count.
    Batch(opaque, frame, stats);
    pass.opaqueBatchCount = static_cast<uint32_t>(frame.batches.size()) - pass.firstBatch;
    Batch(transparent, frame, stats);
    pass.transparentBatchCount =
        static_cast<uint32_t>(frame.batches.size()) - pass.firstBatch - pass.opaqueBatchCount;

    // Billboards face the camera.
    pass.firstBillboardQuad = static_cast<uint32_t>(frame.billboards.size() / 4);
    Vector3 right = camera.transform->Right(), up = camera.transform->Up();
    if (scene.particles)
        for (const ParticleSystem* ps : *scene.particles) {
            if (!ps->IsActiveAndEnabled() || !LayerVisible(camera.cullingMask, ps->gameObject)) continue;
            const Matrix4& toWorld = ps->transform->LocalToWorld();
            for (const ParticleSystem::Particle& p : ps->Particles()) {
                Vector3 at =
                    ps->settings.worldSpace ? p.position : Vector3(toWorld * Vector4(p.position, 1.f));
                float size = ps->SizeOf(p);
                if (!frustum.Intersects(Bounds{at, Vector3(size)})) continue;
                AddQuad(frame, at, size, ps->ColorOf(p), right, up);
            }
        }
    if (quality.glows && scene.lights)
        for (const Light* l : *scene.lights) {
            if (!l->IsLamp() || l->intensity <= 0.001f || !l->IsActiveAndEnabled()) continue;
            if (!LayerVisible(camera.cullingMask, l->gameObject)) continue;
            Vector3 at = l->transform->Position();
            // Intensity 4 doubles the glow's size; below 1 the size stays and the glow fades
            // through its colour and alpha instead.
            float size = l->glowSize * std::max(1.f, std::sqrt(l->intensity));
            if (!frustum.Intersects(Bounds{at, Vector3(size)})) continue;
            AddQuad(frame, at, size,
                    Color(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity,
                          std::min(l->intensity, 1.f)),
                    right, up);
        }
    pass.billboardQuadCount = static_cast<uint32_t>(frame.billboards.size() / 4) - pass.firstBillboardQuad;
    stats.billboards += static_cast<int>(pass.billboardQuadCount);
    // A pass's particles and glows count as a single draw call together.
    if (pass.billboardQuadCount > 0) ++stats.drawCalls;
    frame.passes.push_back(pass);
}

// Queues the renderer's own mesh under its transform, then each bone part under its bone's. They
// share one distance, so the parts of a figure are not sorted by depth among themselves.
void FrameBuilder::Collect(const MeshRendererBase& r, float distance) {
    if (const std::shared_ptr<Mesh>& mesh = r.GetMesh())
        AddItems(r, mesh, r.transform->LocalToWorld(), 0, distance);
    for (size_t i = 0; i < r.BonePartCount(); ++i) {
        BonePart part = r.GetBonePart(i);
        if (part.bone && part.mesh && *part.mesh)
            AddItems(r, *part.mesh, part.bone->LocalToWorld(), part.materialIndex, distance);
    }
}

void FrameBuilder::AddItems(const MeshRendererBase& r, const std::shared_ptr<Mesh>& mesh,
                            const Matrix4& model, int materialOffset, float distance) {
    const auto& materials = r.GetMaterials();
    int count = mesh->SubMeshCount();
    for (int s = 0; s < count; ++s) {
        SubMesh range = mesh->GetSubMesh(s);
        if (range.indexCount == 0) continue;
        const Material* material = &DefaultMaterial();
        if (!materials.empty()) {
            // Submeshes beyond the list reuse its last material: with 2 materials, index 3 takes
            // slot 1. An empty slot falls back to the default.
            size_t slot =
                std::min(static_cast<size_t>(std::max(materialOffset + s, 0)), materials.size() - 1);
            if (materials[slot]) material = materials[slot].get();
        }
        // The item keeps the addresses of the mesh pointer and the matrix, not copies. Both must
        // stay in place until Batch has run, and the mesh pointer longer, since the DrawBatch
        // takes it over.
        Item item{material->Id(), mesh->Id(), material, &mesh, range, &model, distance};
        (material->IsTransparent() ? transparent : opaque).push_back(item);
    }
}

// Merges runs of equal items into instanced draws: three neighbours with the same material, mesh
// and range become one batch with instanceCount 3. Their matrices go into frame.instances back to
// back, so a start and a count describe them.
void FrameBuilder::Batch(std::vector<Item>& list, RenderFrame& frame, DrawStats& stats) {
    DrawBatch* open = nullptr;
    for (const Item& item : list) {
        bool same = open && open->material == item.material && open->mesh->get() == item.mesh->get() &&
                    open->range.firstIndex == item.range.firstIndex &&
                    open->range.indexCount == item.range.indexCount;
        if (!same) {
            frame.batches.push_back(DrawBatch{item.mesh, item.range, item.material,
                                              static_cast<uint32_t>(frame.instances.size()), 0});
            // Adding a batch can move the vector's storage, so the pointer is taken afresh after
            // every push.
            open = &frame.batches.back();
            ++stats.drawCalls;
        }
        frame.instances.push_back(*item.model);
        ++open->instanceCount;
        ++stats.meshesDrawn;
        // Counted per instance: a 36-index box drawn three times adds 36 triangles.
        stats.triangles += item.range.indexCount / 3;
    }
}

void FrameBuilder::AddQuad(RenderFrame& frame, const Vector3& center, float size, const Color& color,
                           const Vector3& right, const Vector3& up) {
    // The limit covers the whole frame, not one camera; once it is reached, further quads are
    // dropped, which hits later passes first.
    if (frame.billboards.size() / 4 >= MaxBillboardQuads) return;
    uint8_t r = Color::ToByte(color.r), g = Color::ToByte(color.g), b = Color::ToByte(color.b);
    uint8_t a = Color::ToByte(color.a);
    // Alpha below about 0.002 rounds to byte 0 and would add nothing visible.
    if (a == 0) return;
    // The size is half an edge: 0.5 gives a quad one unit across. Corners run from lower left
    // through lower right and upper right to upper left.
    Vector3 x = right * size, y = up * size;
    frame.billboards.push_back({center - x - y, {0, 0}, r, g, b, a});
    frame.billboards.push_back({center + x - y, {1, 0}, r, g, b, a});
    frame.billboards.push_back({center + x + y, {1, 1}, r, g, b, a});
    frame.billboards.push_back({center - x + y, {0, 1}, r, g, b, a});
}
