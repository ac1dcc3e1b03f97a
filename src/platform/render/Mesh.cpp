/*
 * Holds the geometry rules of a mesh: submesh lookup, bounds, normals and consistency checks. Code
 * that edits the arrays must call MarkChanged afterwards, since caches compare the version to
 * decide whether to upload again. Normals are not refreshed by that call.
 */
#include "platform/render/Mesh.h"

#include "platform/log/Log.h"

#include <atomic>

static std::atomic<uint64_t> nextMeshId{1};

Mesh::Mesh(std::string n) : name(std::move(n)), id(nextMeshId++) {}

int Mesh::SubMeshCount() const {
    if (!subMeshes.empty()) return static_cast<int>(subMeshes.size());
    return indices.empty() ? 0 : 1;
}

// A mesh without a submesh list acts as one submesh covering all indices. An index out of range
// yields a default SubMesh.
SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty()) {
        if (index == 0) return {0, static_cast<uint32_t>(indices.size())};
        return {};
    }
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<size_t>(index)];
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds{};
        return;
    }
    Vector3 lo = positions[0], hi = positions[0];
    for (const Vector3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds.center = (lo + hi) * 0.5f;
    bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0.f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Area-weighted: the unnormalised cross product.
        Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // Each corner sums the normals of its triangles, so shared vertices shade smoothly; a hard
        // edge needs duplicated vertices.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        float len = glm::length(n);
        // Vertices that no triangle uses, or whose normals cancel out, point up instead of
        // dividing by zero.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
}

// Normals, texture coordinates and colours may be absent, but when present need one entry per
// position. The first problem found is logged and ends the check.
bool Mesh::Validate() const {
    size_t n = positions.size();
    auto fail = [&](auto... what) {
        Log::Error("mesh '", name, "': ", what...);
        return false;
    };
    if (!normals.empty() && normals.size() != n)
        return fail(normals.size(), " normals for ", n, " positions");
    if (!uvs.empty() && uvs.size() != n)
        return fail(uvs.size(), " texture coordinates for ", n, " positions");
    if (!colors.empty() && colors.size() != n) return fail(colors.size(), " colours for ", n, " positions");
    if (indices.size() % 3 != 0) return fail(indices.size(), " indices do not make whole triangles");
    for (uint32_t i : indices)
        if (i >= n) return fail("index ", i, " is past the last of ", n, " vertices");
    // The sum is taken in 64 bits: 4294967295 + 3 would wrap to 2 in 32 bits and seem to fit.
    for (const SubMesh& s : subMeshes)
        if (static_cast<uint64_t>(s.firstIndex) + s.indexCount > indices.size() || s.indexCount % 3 != 0)
            return fail("submesh ", s.firstIndex, "+", s.indexCount, " does not fit ", indices.size(),
                        " indices");
    return true;
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    MarkChanged();
}

// Bounds are refreshed along with the version, so culling data and geometry change together.
void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version;
}
