/*
 * Keeps a vertex array, a vertex buffer and an index buffer on the GPU for each mesh, looked up by
 * mesh id. Prepare returns the vertex array at once while the mesh's version is unchanged;
 * otherwise it validates the mesh, and Upload interleaves its separate lists in the scratch buffer
 * and sends them. BindInstances then aims the matrix attributes at one batch, and Collect frees
 * the entries of meshes that no longer exist.
 */
#include "platform/render/GlMeshCache.h"

#include "platform/log/Log.h"

#include <cstring>
#include <epoxy/gl.h>

namespace {

// The layout that Upload's attribute calls describe to GL: 12 + 12 + 8 + 4 = 36 bytes. The
// assertion below stops the build if a changed field alters that size.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 36);

} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [id, e] : entries)
        Release(e);
}

void GlMeshCache::Release(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    e.vao = e.vbo = e.ibo = 0;
}

unsigned GlMeshCache::Prepare(const std::shared_ptr<Mesh>& mesh, unsigned instanceBuffer) {
    auto [it, added] = entries.try_emplace(mesh->Id());
    Entry& e = it->second;
    if (!added && e.version == mesh->Version()) return e.vao;
    e.owner = mesh;
    // Recorded before validation, so a rejected mesh is logged once per version: later calls match
    // the version and return the released entry's 0 until the mesh changes.
    e.version = mesh->Version();
    if (!mesh->Validate()) {
        Release(e);
        Log::Error("mesh '", mesh->name, "' is not drawn until it is fixed");
        return 0;
    }
    Upload(e, *mesh, instanceBuffer);
    return e.vao;
}

void GlMeshCache::Upload(Entry& e, const Mesh& mesh, unsigned instanceBuffer) {
    size_t n = mesh.positions.size();
    scratch.resize(n * sizeof(PackedVertex));
    auto* out = reinterpret_cast<PackedVertex*>(scratch.data());
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& v = out[i];
        std::memcpy(v.position, &mesh.positions[i], sizeof v.position);
        Vector3 normal = mesh.normals.empty() ? Vector3(0, 1, 0) : mesh.normals[i];
        std::memcpy(v.normal, &normal, sizeof v.normal);
        Vector2 uv = mesh.uvs.empty() ? Vector2(0.f) : mesh.uvs[i];
        std::memcpy(v.uv, &uv, sizeof v.uv);
        Color c = mesh.colors.empty() ? Color::White() : mesh.colors[i];
        v.color[0] = Color::ToByte(c.r);
        v.color[1] = Color::ToByte(c.g);
        v.color[2] = Color::ToByte(c.b);
        v.color[3] = Color::ToByte(c.a);
    }
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size()), scratch.data(), GL_STATIC_DRAW);
    const int stride = sizeof(PackedVertex);
    FloatAttribute(0, 3, stride, offsetof(PackedVertex, position));
    FloatAttribute(1, 3, stride, offsetof(PackedVertex, normal));
    FloatAttribute(2, 2, stride, offsetof(PackedVertex, uv));
    ColorAttribute(3, stride, offsetof(PackedVertex, color));
    for (GLuint i = 0; i < 4; ++i) {
        // Locations 4 to 7 take the four columns of the instance matrix; a divisor of 1 advances
        // them once per instance instead of once per vertex.
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
    }
    BindInstances(instanceBuffer, 0);
    // Bound while e.vao is, since the vertex array records its index buffer and draws then need no
    // separate bind.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
}

void GlMeshCache::FloatAttribute(unsigned location, int count, int stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

void GlMeshCache::ColorAttribute(unsigned location, int stride, size_t offset) {
    glEnableVertexAttribArray(location);
    // GL_TRUE maps the bytes to 0..1: 51 reaches the shader as 0.2.
    glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offset));
}

// Changes the vertex array bound at the time, so the caller binds the mesh's first. A matrix is 64
// bytes: with `first` 3, column 2 starts at 3 x 64 + 2 x 16 = 224.
void GlMeshCache::BindInstances(unsigned instanceBuffer, uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t matrixBytes = 16 * sizeof(float);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(matrixBytes),
                              reinterpret_cast<void*>(first * matrixBytes + i * 4 * sizeof(float)));
}

void GlMeshCache::Collect() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            Release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}
