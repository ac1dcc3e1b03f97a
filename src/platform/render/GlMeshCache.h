#pragma once
// The GPU copies of meshes: one vertex array per mesh, uploaded on first use and again when
// the mesh's version changes, freed some frames after the last owner of the mesh let it go.

#include "platform/render/Mesh.h"

#include <memory>
#include <unordered_map>
#include <vector>

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Attribute locations: 0 position, 1 normal, 2 uv, 3 colour; 4..7 the instance's model
    // matrix, read from `instanceBuffer` (BindInstances points them at a batch).
    // Returns the vertex array, or 0 when the mesh is broken (logged once per version).
    unsigned Prepare(const std::shared_ptr<Mesh>& mesh, unsigned instanceBuffer);
    // Points attributes 4..7 of the bound vertex array at instance `first`.
    static void BindInstances(unsigned instanceBuffer, uint32_t first);
    // Enables attribute `location` of the bound vertex array and points it at the bound
    // buffer: `count` floats, or four colour bytes read as 0..1 (the other vertex arrays share
    // these too).
    static void FloatAttribute(unsigned location, int count, int stride, size_t offset);
    static void ColorAttribute(unsigned location, int stride, size_t offset);
    // Frees the copies of meshes nobody holds any more.
    void Collect();
    size_t Size() const { return entries.size(); }

private:
    struct Entry {
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        std::weak_ptr<Mesh> owner;
    };
    void Upload(Entry& e, const Mesh& mesh, unsigned instanceBuffer);
    static void Release(Entry& e);

    std::unordered_map<uint64_t, Entry> entries;
    std::vector<uint8_t> scratch;
};
