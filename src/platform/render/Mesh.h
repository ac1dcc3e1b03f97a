#pragma once
// Triangles in a model's own space: positions with normals, texture coordinates and vertex
// colours, and index ranges (submeshes) that each take one material of a renderer.
//
// Content code fills the arrays directly (or through MeshBuilder) and then calls MarkChanged,
// which recomputes the bounds and tells the GPU backend to upload the mesh again.

#include "platform/engine/Math.h"
#include "platform/render/Color.h"

#include <cstdint>
#include <string>
#include <vector>

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    explicit Mesh(std::string name = {});

    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // empty or one per position
    std::vector<Vector2> uvs;      // empty or one per position
    std::vector<Color> colors;     // empty (white) or one per position
    std::vector<uint32_t> indices; // three per triangle, front faces wound so that
                                   // cross(b - a, c - a) points outward
    // Empty means one submesh covering every index.
    std::vector<SubMesh> subMeshes;

    int SubMeshCount() const;
    SubMesh GetSubMesh(int index) const; // an empty range when out of range
    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }

    // Bounds in the mesh's own space, as of the last MarkChanged/RecalculateBounds.
    const Bounds& GetBounds() const { return bounds; }
    void RecalculateBounds();
    // Smooth normals from the triangles (shared vertices are averaged).
    void RecalculateNormals();
    // Checks that the arrays fit together; logs what is wrong and returns false.
    bool Validate() const;
    void Clear();

    // Call after editing the arrays: recomputes the bounds and bumps the version.
    void MarkChanged();
    uint64_t Version() const { return version; }
    uint64_t Id() const { return id; }

private:
    Bounds bounds;
    uint64_t version = 1;
    uint64_t id;
};
