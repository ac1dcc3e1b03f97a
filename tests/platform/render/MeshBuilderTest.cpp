/*
 * Checks the geometry that MeshBuilder makes, using only the mesh data and no renderer. Helpers
 * weld equal positions, look for open edges and measure signed volume; the tests apply them to
 * single shapes, merged assemblies and transformed copies. Validate comes before the helpers where
 * a mesh's indices are in question, because the helpers index positions without checking. The last
 * tests cover rejected meshes and the refresh after an edit.
 */
#include "platform/render/MeshBuilder.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Vertices that share a position (seams, face corners) count as one.
std::vector<int> WeldedIds(const Mesh& m) {
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> out;
    for (const Vector3& p : m.positions) {
        // Rounding to steps of 0.0001 hides float noise: 0.5 and 0.50001 both become 5000.
        auto key = std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        // ids.size() is read before the insert, so new positions are numbered 0, 1, 2 and so on,
        // while a known one keeps its number. Positions A, B, A give 0, 1, 0.
        auto [it, added] = ids.try_emplace(key, static_cast<int>(ids.size()));
        out.push_back(it->second);
    }
    return out;
}

// Watertight: every edge is used once in each direction by exactly two triangles, and no
// triangle has zero area.
::testing::AssertionResult IsClosed(const Mesh& m) {
    // Edges are compared by welded id, since a corner stored once per face would otherwise make
    // each face look like a separate open sheet.
    std::vector<int> id = WeldedIds(m);
    std::map<std::pair<int, int>, int> edges;
    // Writing i + 2 < size, not i < size - 2, keeps an empty index list from wrapping around below
    // zero.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        int v[3] = {id[m.indices[i]], id[m.indices[i + 1]], id[m.indices[i + 2]]};
        Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                c = m.positions[m.indices[i + 2]];
        // The cross product's length is twice the triangle's area. The raw positions are used, so
        // the welding grid does not affect the result.
        if (glm::length(glm::cross(b - a, c - a)) < 1e-7f)
            return ::testing::AssertionFailure() << "triangle " << i / 3 << " has no area";
        // The modulo closes the loop: the edges are 0-1, 1-2 and 2-0, each stored in winding
        // direction.
        for (int k = 0; k < 3; ++k)
            ++edges[{v[k], v[(k + 1) % 3]}];
    }
    // Neighbours that wind the same way run along their shared edge in opposite directions. A hole
    // leaves an edge without its reverse, and a flipped triangle makes an edge count twice one
    // way.
    for (auto& [e, count] : edges) {
        auto back = edges.find({e.second, e.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return ::testing::AssertionFailure()
                   << "edge " << e.first << "-" << e.second << " is used " << count << " times one way and "
                   << (back == edges.end() ? 0 : back->second) << " the other";
    }
    return ::testing::AssertionSuccess();
}

// Positive when the triangles wind outward.
float SignedVolume(const Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, of signed volume a·(b×c)/6. For a closed
    // mesh the parts outside the shape cancel, so the origin may lie anywhere. Corners (1,0,0),
    // (0,1,0), (0,0,1) add 1/6. The sum is a double to limit rounding.
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        v += glm::dot(m.positions[m.indices[i]],
                      glm::cross(m.positions[m.indices[i + 1]], m.positions[m.indices[i + 2]]));
    return static_cast<float>(v / 6);
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " axis " << i;
}

// One row of the table below. Extents are half sizes: a box of 2 x 3 x 4 has extents 1, 1.5, 2 and
// volume 24.
struct ClosedShape {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vector3 center;
    Vector3 extents;
    float volume; // of the ideal shape; the faceted one is a little smaller
};

class ClosedShapes : public ::testing::TestWithParam<ClosedShape> {};

TEST_P(ClosedShapes, AreWatertightWoundOutwardAndBoundedExactly) {
    const ClosedShape& s = GetParam();
    // Stops the test on a bad mesh, because the helpers below would read outside the positions.
    ASSERT_TRUE(s.mesh->Validate());
    EXPECT_TRUE(IsClosed(*s.mesh));
    float volume = SignedVolume(*s.mesh);
    EXPECT_GT(volume, 0.f) << "triangles wind inward";
    // The 8% leaves room for flat facets: a 16-sided prism fills about 97.5% of its cylinder.
    EXPECT_NEAR(volume, s.volume, s.volume * 0.08f);
    ExpectNear(s.mesh->GetBounds().center, s.center, "centre");
    ExpectNear(s.mesh->GetBounds().extents, s.extents, "extents");
    ASSERT_EQ(s.mesh->normals.size(), s.mesh->positions.size());
    for (size_t i = 0; i < s.mesh->positions.size(); ++i) {
        EXPECT_NEAR(glm::length(s.mesh->normals[i]), 1.f, 1e-4f);
        // Convex and around `center`: every normal points away from the middle.
        EXPECT_GT(glm::dot(s.mesh->normals[i], s.mesh->positions[i] - s.center), 0.f) << "vertex " << i;
    }
}

// Expected volumes come from the ideal formulas; the taper uses πh/3·(R² + Rr + r²), here
// 2π/3·1.75. Side counts are multiples of four, so a ring with a vertex on one axis has one at all
// four extremes and the extents equal the radius. The name ends up in the test's name, so it must
// be unique and use letters or digits.
INSTANTIATE_TEST_SUITE_P(
    Builders, ClosedShapes,
    ::testing::Values(
        ClosedShape{
            "box", MeshBuilder::Box({2, 3, 4}, Color::White(), {1, 2, 3}), {1, 2, 3}, {1, 1.5f, 2}, 24},
        ClosedShape{
            "cylinderY", MeshBuilder::Cylinder(0.5f, 2, 16, Axis::Y), {0, 0, 0}, {0.5f, 1, 0.5f}, Pi * 0.5f},
        ClosedShape{
            "cylinderX", MeshBuilder::Cylinder(0.5f, 2, 16, Axis::X), {0, 0, 0}, {1, 0.5f, 0.5f}, Pi * 0.5f},
        ClosedShape{
            "cylinderZ", MeshBuilder::Cylinder(0.5f, 2, 16, Axis::Z), {0, 0, 0}, {0.5f, 0.5f, 1}, Pi * 0.5f},
        ClosedShape{"cone", MeshBuilder::Cone(1, 2, 16, Axis::Y), {0, 0, 0}, {1, 1, 1}, Pi * 2 / 3},
        ClosedShape{"taper",
                    MeshBuilder::TaperedCylinder(1, 0.5f, 2, 24, Axis::Z, Color::White()),
                    {0, 0, 0},
                    {1, 1, 1},
                    Pi * 2 / 3 * (1 + 0.5f + 0.25f)},
        ClosedShape{"sphere",
                    MeshBuilder::Sphere(1.5f, 16, 12),
                    {0, 0, 0},
                    {1.5f, 1.5f, 1.5f},
                    4.f / 3 * Pi * 1.5f * 1.5f * 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// A flat sheet encloses no volume, so its winding is checked triangle by triangle against the
// direction it should face.
TEST(MeshBuilderTest, OpenSurfacesFaceTheirSide) {
    struct Case {
        std::shared_ptr<Mesh> mesh;
        Vector3 facing;
        Vector3 extents;
    };
    for (const Case& c : {Case{MeshBuilder::Plane({4, 6}, 3, 2), {0, 1, 0}, {2, 0, 3}},
                          Case{MeshBuilder::Quad({2, 1}), {0, 0, -1}, {1, 0.5f, 0}}}) {
        SCOPED_TRACE(c.mesh->name);
        ExpectNear(c.mesh->GetBounds().extents, c.extents, "extents");
        for (size_t i = 0; i < c.mesh->indices.size(); i += 3) {
            Vector3 a = c.mesh->positions[c.mesh->indices[i]], b = c.mesh->positions[c.mesh->indices[i + 1]],
                    d = c.mesh->positions[c.mesh->indices[i + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), c.facing), 0.f) << "triangle " << i / 3;
        }
    }
}

TEST(MeshBuilderTest, MergedPartsStayClosedAndGroupBySubMesh) {
    // A wheel-and-frame-like assembly: two parts in slot 1, one in slot 0, listed out of order.
    auto frame = MeshBuilder::Box({0.2f, 0.2f, 2});
    auto wheel = MeshBuilder::Cylinder(0.5f, 0.1f, 12, Axis::X);
    // The null part must add nothing; otherwise slot 0 would not match the frame's index count
    // below.
    auto merged = MeshBuilder::Merge({{wheel, MeshBuilder::TRS({0, 0, 1}), 1},
                                      {frame, Matrix4(1.f), 0},
                                      {wheel, MeshBuilder::TRS({0, 0, -1}), 1},
                                      {nullptr, Matrix4(1.f), 0}},
                                     "bike");
    ASSERT_TRUE(merged->Validate());
    // Welding also runs across parts, so two parts sharing an edge would fail here. The wheels'
    // corners lie at x ±0.05 and the frame's at ±0.1, so none meet.
    EXPECT_TRUE(IsClosed(*merged));
    ASSERT_EQ(merged->SubMeshCount(), 2);
    // Slot 0 comes first in the index list although a wheel was listed before the frame.
    EXPECT_EQ(merged->GetSubMesh(0).firstIndex, 0u);
    EXPECT_EQ(merged->GetSubMesh(0).indexCount, frame->indices.size());
    EXPECT_EQ(merged->GetSubMesh(1).indexCount, wheel->indices.size() * 2);
    // x is the frame's half width, y the wheel's radius, and z the wheel's offset plus its radius:
    // 1 + 0.5.
    ExpectNear(merged->GetBounds().extents, {0.1f, 0.5f, 1.5f}, "extents");
}

TEST(MeshBuilderTest, TransformsKeepShapesOutwardEvenWhenMirrored) {
    auto box = MeshBuilder::Box({1, 2, 3});
    struct Case {
        const char* name;
        Matrix4 m;
        Vector3 center;
    };
    // A scale of -1 on one axis turns the winding inside out: unless the triangles are reversed,
    // the box's volume of 6 would be measured as -6. The normals have to follow the mirroring too,
    // which the loop over the vertices checks.
    for (const Case& c :
         {Case{"moved and turned", MeshBuilder::TRS({5, 0, 0}, Math::Euler(0, 90, 0)), {5, 0, 0}},
          Case{"mirrored", MeshBuilder::TRS({0, 1, 0}, Math::Identity(), {-1, 1, 1}), {0, 1, 0}},
          Case{"squashed", MeshBuilder::TRS({}, Math::Euler(30, 0, 0), {1, 0.25f, 1}), {0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        auto moved = MeshBuilder::Transformed(*box, c.m);
        EXPECT_TRUE(IsClosed(*moved));
        EXPECT_GT(SignedVolume(*moved), 0.f);
        ExpectNear(moved->GetBounds().center, c.center, "centre");
        for (size_t i = 0; i < moved->positions.size(); ++i)
            EXPECT_GT(glm::dot(moved->normals[i], moved->positions[i] - c.center), 0.f);
    }
}

TEST(MeshBuilderTest, BrokenMeshesAreReportedNotUsed) {
    Log::Capture capture;
    Mesh m("broken");
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three positions allow the indices 0 to 2, so 3 is the first one out of range.
    m.indices = {0, 1, 3};
    EXPECT_FALSE(m.Validate());
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "index 3"));

    Mesh into("into");
    MeshBuilder::Append(into, m);
    EXPECT_TRUE(into.indices.empty());

    // The indices are repaired first, so the colour count is the only thing left to complain
    // about.
    m.indices = {0, 1, 2};
    m.colors = {Color::Red()};
    EXPECT_FALSE(m.Validate());
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "1 colours for 3 positions"));
}

TEST(MeshBuilderTest, ChangedMeshesGetNewBoundsAndVersion) {
    auto m = MeshBuilder::Box({1, 1, 1});
    uint64_t before = m->Version();
    // The positions are written directly, which the mesh cannot notice; MarkChanged has to follow.
    // Half sizes of 0.5 become 2.
    for (Vector3& p : m->positions)
        p *= 4.f;
    m->MarkChanged();
    EXPECT_GT(m->Version(), before);
    ExpectNear(m->GetBounds().extents, {2, 2, 2}, "extents");
}

} // namespace
