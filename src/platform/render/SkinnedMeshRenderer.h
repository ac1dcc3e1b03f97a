#pragma once
// The stand-in for a skinned body: besides its own (optional) mesh it draws one mesh per bone,
// each at that bone's transform, all with this renderer's materials. The rider is built this
// way, so a material swap on it changes the whole figure at once. Game code tells it apart
// from a MeshRenderer by type.

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRendererBase.h"

class SkinnedMeshRenderer : public MeshRendererBase {
    PR_COMPONENT(SkinnedMeshRenderer, MeshRendererBase)
public:
    using MeshRendererBase::MeshRendererBase;

    struct Part {
        Ref<GameObject> bone;
        std::shared_ptr<Mesh> mesh;
        int materialIndex = 0;
    };

    // Draws `mesh` at `bone` (a limb object somewhere under the figure) with material
    // `materialIndex`. A missing bone or mesh is logged and ignored.
    void AddPart(GameObject* bone, std::shared_ptr<Mesh> mesh, int materialIndex = 0);
    void ClearParts() { parts.clear(); }
    const std::vector<Part>& Parts() const { return parts; }
    // The bone whose transform anchors the figure (informational; bounds cover every part).
    Ref<GameObject> rootBone;

    Bounds GetBounds() const override;
    size_t BonePartCount() const override { return parts.size(); }
    BonePart GetBonePart(size_t index) const override;

private:
    std::vector<Part> parts;
};
