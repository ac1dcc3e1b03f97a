/*
 * Keeps a renderer listed with its engine's Renderer from OnEnable to OnDisable, holds its
 * materials and works out its world bounds. Each material slot has a matching flag in ownCopy, so
 * the two lists must change together. Bounds are computed on request and cached against transform
 * and mesh versions.
 */
#include "platform/render/MeshRendererBase.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

PR_DESCRIBE(MeshRendererBase) {}

MeshRendererBase::MeshRendererBase(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material)
    : mesh(std::move(m)) {
    // Without a material the list stays empty instead of holding a null entry.
    if (material) SetMaterial(std::move(material));
}

MeshRendererBase::~MeshRendererBase() {
    // OnDisable leaves renderSystem set, so Remove may run a second time here.
    if (renderSystem) renderSystem->renderers.Remove(this);
}

void MeshRendererBase::SetMaterials(std::vector<std::shared_ptr<Material>> value) {
    materials = std::move(value);
    ownCopy.assign(materials.size(), false);
}

std::shared_ptr<Material> MeshRendererBase::GetMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void MeshRendererBase::SetMaterial(std::shared_ptr<Material> value) {
    if (materials.empty()) {
        materials.push_back(std::move(value));
        ownCopy.push_back(false);
        return;
    }
    materials[0] = std::move(value);
    // The new material may be shared, so the next GetMaterialInstance must copy it again.
    ownCopy[0] = false;
}

std::shared_ptr<Material> MeshRendererBase::GetMaterialInstance(int index) {
    if (index < 0 || index >= static_cast<int>(materials.size())) {
        Log::Error("renderer on '", gameObject ? gameObject->GetName() : std::string("?"),
                   "' has no material ", index, " (it has ", materials.size(), ")");
        return nullptr;
    }
    size_t i = static_cast<size_t>(index);
    if (!materials[i]) return nullptr;
    // Copies once per slot; later calls return the same copy.
    if (!ownCopy[i]) {
        materials[i] = materials[i]->Clone();
        ownCopy[i] = true;
    }
    return materials[i];
}

Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
    Bounds out;
    out.center = Vector3(m * Vector4(local.center, 1.f));
    // Absolute matrix entries give the tightest axis-aligned box around the turned one. A quarter
    // turn about z takes extents (1, 2, 3) to (2, 1, 3).
    for (int row = 0; row < 3; ++row)
        out.extents[row] = std::abs(m[0][row]) * local.extents.x + std::abs(m[1][row]) * local.extents.y +
                           std::abs(m[2][row]) * local.extents.z;
    return out;
}

Bounds MeshRendererBase::OwnMeshBounds() const {
    if (!transform) return {};
    if (!mesh) return Bounds{transform->Position(), Vector3(0.f)};
    // The mesh id is compared too, because a different mesh can have the same version number.
    if (cachedTransformVersion != transform->Version() || cachedMeshId != mesh->Id() ||
        cachedMeshVersion != mesh->Version()) {
        cachedBounds = TransformBounds(mesh->GetBounds(), transform->LocalToWorld());
        cachedTransformVersion = transform->Version();
        cachedMeshId = mesh->Id();
        cachedMeshVersion = mesh->Version();
    }
    return cachedBounds;
}

Bounds MeshRendererBase::GetBounds() const {
    return OwnMeshBounds();
}

void MeshRendererBase::OnEnable() {
    renderSystem = &Renderer::Of(gameObject->GetEngine());
    renderSystem->renderers.Add(this);
}

void MeshRendererBase::OnDisable() {
    if (renderSystem) renderSystem->renderers.Remove(this);
}
