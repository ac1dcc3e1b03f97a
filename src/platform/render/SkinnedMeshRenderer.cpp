/*
 * Keeps the list of bone parts and works out on each request which of them count now. GetBounds
 * asks GetBonePart, so parts on inactive or lost bones do not widen the bounds.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/log/Log.h"

PR_DESCRIBE(SkinnedMeshRenderer) {}

void SkinnedMeshRenderer::AddPart(GameObject* bone, std::shared_ptr<Mesh> mesh, int materialIndex) {
    if (!bone || !mesh) {
        Log::Error("skinned renderer on '", gameObject ? gameObject->GetName() : std::string("?"),
                   "': a part needs both a bone and a mesh");
        return;
    }
    parts.push_back({Ref<GameObject>(bone), std::move(mesh), materialIndex});
}

BonePart SkinnedMeshRenderer::GetBonePart(size_t index) const {
    if (index >= parts.size()) return {};
    const Part& p = parts[index];
    GameObject* bone = p.bone.Get();
    if (!bone || !bone->ActiveInHierarchy() || !p.mesh) return {};
    // Points into parts, so the result must not be kept across AddPart or ClearParts.
    return {&bone->transform, &p.mesh, p.materialIndex};
}

Bounds SkinnedMeshRenderer::GetBounds() const {
    // Until a real box is found, the first usable part replaces b; encapsulating would mix in the
    // bounds of a mesh that is not there.
    bool any = GetMesh() != nullptr;
    Bounds b = OwnMeshBounds();
    for (size_t i = 0; i < parts.size(); ++i) {
        BonePart part = GetBonePart(i);
        if (!part.bone) continue;
        Bounds pb = TransformBounds((*part.mesh)->GetBounds(), part.bone->LocalToWorld());
        if (any)
            b.Encapsulate(pb);
        else
            b = pb;
        any = true;
    }
    return b;
}
