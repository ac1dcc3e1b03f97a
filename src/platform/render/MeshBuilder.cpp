/*
 * Builds meshes by pushing vertices and index triples into the arrays of a new Mesh, then calling
 * MarkChanged so that bounds and version match the data. Cylinder and Cone both go through
 * TaperedCylinder, which models about +y and turns each vertex to the requested axis. Append is
 * the base of all combining: it checks a part, fills in its missing arrays, transforms it and
 * shifts its indices past the vertices already there. Transformed is one Append into an empty
 * mesh; Merge groups parts by submesh number and appends group after group. Index order carries
 * the facing direction throughout, so corner order must not be changed casually.
 */
#include "platform/render/MeshBuilder.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace {

constexpr float Tau = 2.f * std::numbers::pi_v<float>;

// Pushes to all four arrays together, which keeps normals, texture coordinates and colours at one
// per position.
void AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.push_back(c);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// Turns a shape built about +y so that +y becomes `axis` (a cyclic swap: a rotation, so the
// winding stays outward).
Vector3 AlongAxis(const Vector3& v, Axis axis) {
    // For X, (0, 1, 0) becomes (1, 0, 0); for Z it becomes (0, 0, 1). Exchanging just two
    // components instead would be a mirror and turn faces inward.
    switch (axis) {
    case Axis::X:
        return {v.y, v.z, v.x};
    case Axis::Z:
        return {v.z, v.x, v.y};
    case Axis::Y:
        break;
    }
    return v;
}

// Fills the arrays a part lacks so that it can join a mesh that has them.
void PadArrays(Mesh& m) {
    size_t n = m.positions.size();
    // A normal array of the wrong length is recomputed from the triangles, whereas the two arrays
    // below keep the entries they have and gain defaults. An empty mesh passes through unchanged,
    // since all sizes are 0.
    if (m.normals.size() != n) m.RecalculateNormals();
    if (m.uvs.size() != n) m.uvs.resize(n, Vector2(0.f));
    if (m.colors.size() != n) m.colors.resize(n, Color::White());
}

} // namespace

// Scales the rotation's columns, so a point is scaled first, then rotated, then moved. With scale
// (2, 1, 1), no rotation and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
Matrix4 MeshBuilder::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.f);
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size, const Color& color, const Vector3& center) {
    auto m = std::make_shared<Mesh>("Box");
    // Half sizes are taken from absolute values because one negative size would mirror the box and
    // turn its faces inward.
    Vector3 h = glm::abs(size) * 0.5f;
    // Each face: its normal and two edge directions u, v with cross(u, v) = normal.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Faces share no vertices, since each corner needs a different normal per face: 24 vertices
    // and 36 indices in total.
    for (const auto& f : faces) {
        uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (const auto& c : corners) {
            // The bracket is a corner of the cube from -1 to 1, scaled per component by h. For
            // size (2, 4, 6), the first corner of the +x face is (1, -1, -1) * (1, 2, 3) = (1, -2,
            // -3), before the centre is added.
            Vector3 p = center + (f[0] + f[1] * c[0] + f[2] * c[1]) * h;
            AddVertex(*m, p, f[0], {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f}, color);
        }
        // The corners run from u towards v, so with cross(u, v) equal to the normal both triangles
        // face outward.
        AddTriangle(*m, base, base + 1, base + 2);
        AddTriangle(*m, base, base + 2, base + 3);
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::TaperedCylinder(float bottomRadius, float topRadius, float height,
                                                   int segments, Axis axis, const Color& color) {
    auto m = std::make_shared<Mesh>("Cylinder");
    bottomRadius = std::max(0.f, bottomRadius);
    topRadius = std::max(0.f, topRadius);
    // Returns an empty mesh, not null, so callers such as Cone can use the result without a check.
    if (bottomRadius <= 0 && topRadius <= 0) {
        Log::Error("a cylinder needs a radius above 0");
        m->MarkChanged();
        return m;
    }
    segments = std::max(segments, 3);
    float hh = std::abs(height) * 0.5f;
    // Shapes below are written about +y; this turns position and normal alike and returns the new
    // vertex's index.
    auto put = [&](const Vector3& p, const Vector3& n, const Vector2& uv) {
        AddVertex(*m, AlongAxis(p, axis), AlongAxis(n, axis), uv, color);
        return static_cast<uint32_t>(m->positions.size() - 1);
    };

    // Side: two rings with slanted normals.
    uint32_t side = static_cast<uint32_t>(m->positions.size());
    // One column more than there are segments: the first and last share a position but carry
    // texture coordinate 0 and 1, so the texture does not run backwards across the last segment.
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float a = Tau * t;
        Vector3 dir(std::cos(a), 0, std::sin(a));
        if (i == segments) dir = Vector3(1, 0, 0); // closes the seam exactly
        // The normal is perpendicular to the slanted side. With bottom radius 1, top radius 0 and
        // height 1, the side runs along (-1, 1) in radius and height, and the normal is (1, 1)
        // before normalizing.
        Vector3 n = glm::normalize(dir * (2 * hh) + Vector3(0, bottomRadius - topRadius, 0));
        put(dir * bottomRadius + Vector3(0, -hh, 0), n, {t, 0});
        put(dir * topRadius + Vector3(0, hh, 0), n, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column added its bottom vertex, then its top one, so column i starts at side + 2 *
        // i and the next column is two further on.
        uint32_t b0 = side + 2 * static_cast<uint32_t>(i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // At radius 0 the ring's vertices coincide, and a triangle using two of them would have no
        // area. The same holds for the bottom ring below.
        if (topRadius > 0) AddTriangle(*m, b0, t0, t1);    // a tip has no top edge
        if (bottomRadius > 0) AddTriangle(*m, b0, t1, b1); // nor a bottom one
    }

    // Caps, each a fan about its centre.
    auto cap = [&](float y, float radius, bool top) {
        if (radius <= 0) return;
        Vector3 n(0, top ? 1.f : -1.f, 0);
        // Caps get their own vertices because their flat normals differ from those of the side.
        uint32_t centre = put(Vector3(0, y, 0), n, {0.5f, 0.5f});
        uint32_t ring = static_cast<uint32_t>(m->positions.size());
        for (int i = 0; i < segments; ++i) {
            float a = Tau * (static_cast<float>(i) / static_cast<float>(segments));
            Vector3 dir(std::cos(a), 0, std::sin(a));
            put(dir * radius + Vector3(0, y, 0), n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            uint32_t a = ring + static_cast<uint32_t>(i);
            // The ring wraps to its first vertex here; a cap's texture coordinates follow
            // position, so it needs no duplicate seam vertex.
            uint32_t b = ring + static_cast<uint32_t>((i + 1) % segments);
            // Seen from above and below, the ring runs in opposite directions, so the two caps
            // need opposite index orders to face outward.
            if (top)
                AddTriangle(*m, centre, b, a);
            else
                AddTriangle(*m, centre, a, b);
        }
    };
    cap(-hh, bottomRadius, false);
    cap(hh, topRadius, true);
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, Axis axis,
                                            const Color& color) {
    return TaperedCylinder(radius, radius, height, segments, axis, color);
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments, Axis axis,
                                        const Color& color) {
    // A top radius of 0 leaves out the top cap and the side triangles that would collapse at the
    // tip.
    auto m = TaperedCylinder(radius, 0, height, segments, axis, color);
    m->name = "Cone";
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings, const Color& color) {
    auto m = std::make_shared<Mesh>("Sphere");
    radius = std::abs(radius);
    segments = std::max(segments, 3);
    // Two rings are the least that give a row between the poles; with one, both triangle tests
    // below would reject everything.
    rings = std::max(rings, 2);
    const float pi = std::numbers::pi_v<float>;
    // Rows 0 and `rings` are the poles: one vertex per segment there so that each keeps its
    // own texture coordinate.
    auto row = [&](int j) { return static_cast<uint32_t>(j * (segments + 1)); };
    for (int j = 0; j <= rings; ++j) {
        float phi = pi * static_cast<float>(j) / static_cast<float>(rings);
        float y = std::cos(phi), ringRadius = std::sin(phi);
        // Rounding leaves sin(pi) slightly off zero, which would keep the pole's vertices from
        // coinciding.
        if (j == 0 || j == rings) ringRadius = 0;
        if (2 * j == rings) y = 0; // an exact equator
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segments);
            float a = Tau * u;
            Vector3 dir = i == segments ? Vector3(1, 0, 0) : Vector3(std::cos(a), 0, std::sin(a));
            // On a unit sphere the position is also the normal, so one vector serves for both.
            Vector3 n = dir * ringRadius + Vector3(0, y, 0);
            AddVertex(*m, n * radius, n, {u, 1.f - static_cast<float>(j) / static_cast<float>(rings)}, color);
        }
    }
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            uint32_t u0 = row(j) + static_cast<uint32_t>(i), u1 = u0 + 1;
            uint32_t l0 = row(j + 1) + static_cast<uint32_t>(i), l1 = l0 + 1;
            // Cells touching a pole give one triangle, the others two. With 16 segments and 12
            // rings that makes 2 * 16 * 11 = 352 triangles.
            if (j != 0) AddTriangle(*m, l0, u0, u1);         // upper ring is not the pole
            if (j != rings - 1) AddTriangle(*m, l0, u1, l1); // lower ring is not the pole
        }
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Plane(const Vector2& size, int cellsX, int cellsZ, const Color& color) {
    auto m = std::make_shared<Mesh>("Plane");
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(cellsX);
            float v = static_cast<float>(z) / static_cast<float>(cellsZ);
            AddVertex(*m, {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v}, color);
        }
    // Vertices are stored row by row along x. With two cells in x the stride is 3, so the second
    // cell of the first row has a = 1, b = 2, d = 4, c = 5.
    uint32_t stride = static_cast<uint32_t>(cellsX + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cellsZ); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(cellsX); ++x) {
            uint32_t a = z * stride + x, b = a + 1, d = a + stride, c = d + 1;
            AddTriangle(*m, a, d, c);
            AddTriangle(*m, a, c, b);
        }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Quad(const Vector2& size, const Color& color) {
    auto m = std::make_shared<Mesh>("Quad");
    float w = size.x * 0.5f, h = size.y * 0.5f;
    const Vector3 n(0, 0, -1);
    AddVertex(*m, {-w, -h, 0}, n, {0, 0}, color);
    AddVertex(*m, {w, -h, 0}, n, {1, 0}, color);
    AddVertex(*m, {w, h, 0}, n, {1, 1}, color);
    AddVertex(*m, {-w, h, 0}, n, {0, 1}, color);
    // The corners run counterclockwise as seen from +z, so the indices go the other way round to
    // face -z, matching the normal.
    AddTriangle(*m, 0, 2, 1);
    AddTriangle(*m, 0, 3, 2);
    m->MarkChanged();
    return m;
}

void MeshBuilder::Append(Mesh& into, const Mesh& part, const Matrix4& transform) {
    // A part that fails the check leaves `into` untouched.
    if (!part.Validate()) return;
    PadArrays(into);
    // The part is const, so missing arrays are filled in on a copy; a complete part is read
    // directly without copying.
    Mesh padded;
    const Mesh* src = &part;
    if (part.normals.size() != part.positions.size() || part.uvs.size() != part.positions.size() ||
        part.colors.size() != part.positions.size()) {
        padded.positions = part.positions;
        padded.normals = part.normals;
        padded.uvs = part.uvs;
        padded.colors = part.colors;
        padded.indices = part.indices;
        PadArrays(padded);
        src = &padded;
    }
    glm::mat3 linear(transform);
    // Normals need the inverse transpose to stay perpendicular under uneven scale. Scaling x by 2
    // turns the slope (1, -1, 0) into (2, -1, 0) and its normal (1, 1, 0) into (0.5, 1, 0), still
    // at a right angle.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    bool mirrored = glm::determinant(linear) < 0;
    // Taken before any vertex is added: the part's index 0 must refer to the first vertex pushed
    // below.
    uint32_t base = static_cast<uint32_t>(into.positions.size());
    for (size_t i = 0; i < src->positions.size(); ++i) {
        into.positions.push_back(Vector3(transform * Vector4(src->positions[i], 1.f)));
        Vector3 n = normalMatrix * src->normals[i];
        float len = glm::length(n);
        // A length that is tiny or not a number fails the comparison, and +y stands in for the
        // unusable normal.
        into.normals.push_back(len > 1e-12f ? n / len : Vector3(0, 1, 0));
        into.uvs.push_back(src->uvs[i]);
        into.colors.push_back(src->colors[i]);
    }
    for (size_t i = 0; i + 2 < src->indices.size(); i += 3) {
        uint32_t a = base + src->indices[i], b = base + src->indices[i + 1], c = base + src->indices[i + 2];
        if (mirrored) std::swap(b, c); // a mirror turns the winding inside out
        AddTriangle(into, a, b, c);
    }
    // With no submeshes listed, the implicit one already covers the new triangles. Otherwise the
    // last range is stretched to the end of the indices; the part's own submeshes are not carried
    // over.
    if (!into.subMeshes.empty()) {
        SubMesh& last = into.subMeshes.back();
        last.indexCount = static_cast<uint32_t>(into.indices.size()) - last.firstIndex;
    }
    into.MarkChanged();
}

std::shared_ptr<Mesh> MeshBuilder::Transformed(const Mesh& mesh, const Matrix4& transform) {
    auto m = std::make_shared<Mesh>(mesh.name);
    Append(*m, mesh, transform);
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Merge(const std::vector<MeshPart>& parts, const std::string& name) {
    auto m = std::make_shared<Mesh>(name.empty() ? std::string("Merged") : name);
    // The ordered map gives ascending numbers and closes gaps: parts numbered 3 and 7 end up in
    // submeshes 0 and 1.
    std::map<int, std::vector<const MeshPart*>> bySubMesh;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].mesh) {
            Log::Error("mesh '", m->name, "': part ", i, " has no mesh");
            continue;
        }
        bySubMesh[parts[i].subMesh].push_back(&parts[i]);
    }
    bool several = bySubMesh.size() > 1;
    for (auto& [slot, list] : bySubMesh) {
        // The range opens empty right before its group is appended, because Append extends the
        // last submesh. Adding all ranges up front would credit every triangle to the final one.
        if (several) m->subMeshes.push_back({static_cast<uint32_t>(m->indices.size()), 0});
        for (const MeshPart* p : list)
            Append(*m, *p->mesh, p->transform);
    }
    // Covers the case where no part was appended.
    m->MarkChanged();
    return m;
}

void MeshBuilder::SetColor(Mesh& mesh, const Color& color) {
    // Replaces whatever colours were there with exactly one per position.
    mesh.colors.assign(mesh.positions.size(), color);
    mesh.MarkChanged();
}
