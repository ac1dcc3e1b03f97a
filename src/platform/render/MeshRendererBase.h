#pragma once
// What mesh renderers and skinned mesh renderers share: a mesh drawn at the object's
// transform with a list of materials (submesh i takes material i; submeshes past the end of
// the list take the last one), and the world-space bounds the game measures and the renderer
// culls with. Game code tells the two kinds apart by type.

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <vector>

class Renderer;
template <typename T> class RenderRegistry;

// One extra mesh drawn at another object's transform (a limb on a bone).
struct BonePart {
    Transform* bone = nullptr;
    const std::shared_ptr<Mesh>* mesh = nullptr;
    int materialIndex = 0;
};

class MeshRendererBase : public Component {
    PR_COMPONENT(MeshRendererBase, Component)
public:
    MeshRendererBase() = default;
    explicit MeshRendererBase(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);
    ~MeshRendererBase() override;

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

    const std::vector<std::shared_ptr<Material>>& GetMaterials() const { return materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> value);
    int MaterialCount() const { return static_cast<int>(materials.size()); }
    // The first material, or none.
    std::shared_ptr<Material> GetMaterial() const;
    // Replaces the first material only (the others stay), so that saving GetMaterial() and
    // setting it back later restores the renderer exactly.
    void SetMaterial(std::shared_ptr<Material> value);
    // Material `index` made this renderer's own: on first use it is copied, so that colour
    // changes through it do not reach other renderers. None (logged) when out of range.
    std::shared_ptr<Material> GetMaterialInstance(int index = 0);

    // World-space box around everything this renderer draws.
    virtual Bounds GetBounds() const;

    // Extra meshes drawn at other transforms (skinned renderers' limbs).
    virtual size_t BonePartCount() const { return 0; }
    virtual BonePart GetBonePart(size_t index) const { return {}; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Bounds OwnMeshBounds() const;

private:
    friend class RenderRegistry<MeshRendererBase>;
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<bool> ownCopy; // per material slot: made by GetMaterialInstance
    Renderer* renderSystem = nullptr;
    int renderSlot = -1;
    // Cached own-mesh bounds, valid while the transform and mesh stay as they were.
    mutable Bounds cachedBounds;
    mutable uint64_t cachedTransformVersion = 0;
    mutable uint64_t cachedMeshId = 0;
    mutable uint64_t cachedMeshVersion = 0;
};

// A world-space box around `local` carried by `matrix`.
Bounds TransformBounds(const Bounds& local, const Matrix4& matrix);
