// The endless road: how the pool lays its pieces, measures its templates and moves the pieces
// that the camera has left behind.

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "ride/Road_Poling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int RoadLayer = 12;

// A renderer `length` long along +z from z = `from`, on `layer`.
GameObject* Slab(const std::string& name, Transform* parent, float from, float length, int layer = 0) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = layer;
    o->AddComponent<MeshRenderer>(
        MeshBuilder::Box({4, 0.1f, length}, Color::White(), {0, 0, from + length / 2}));
    return o;
}

// A road piece template: one slab on its root, starting at the piece's origin.
Prefab Piece(const std::string& name, float length) {
    return Prefab(name, [name, length] { return Slab(name, nullptr, 0, length); });
}

struct RoadPool : ::testing::Test {
    Engine engine;
    GameObject* eye = nullptr;
    Road_Poling* pool = nullptr;

    // A main camera at the origin, the templates at `at`, and the pool, set up by `setUp` before
    // it wakes, as a scene would have it.
    void Build(const std::vector<Prefab>& templates, const Vector3& at = {3, 0.5f, 0},
               const std::function<void(Road_Poling&)>& setUp = {}) {
        engine.BeginBatch();
        eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>();
        pool = GameObject::Create("Road")->AddComponent<Road_Poling>();
        for (const Prefab& p : templates)
            pool->Objects.push_back({engine.Instantiate(p, at, Math::Identity())});
        if (setUp) setUp(*pool);
        engine.EndBatch();
    }
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> out;
        for (auto& r : pool->roads)
            out.push_back(r->transform.Position());
        return out;
    }
    void CameraAt(float z) { eye->transform.SetPosition({0, 2, z}); }
    // Removes everything, for the next case.
    void Clear() {
        for (GameObject* root : engine.RootObjects())
            engine.DestroyImmediate(root);
    }
};

// Every template in order, as often as the pool asks, each piece starting where the one before
// ends; only the first keeps the template's x.
TEST_F(RoadPool, PiecesAreLaidEndToEndFromTheFirstTemplatesPlace) {
    struct Case {
        const char* name;
        std::vector<float> lengths;
        int copies;
        std::vector<float> starts;
    };
    const Case cases[] = {
        {"one template", {60}, 8, {0, 60, 120, 180, 240, 300, 360, 420}},
        {"two templates", {40, 60}, 3, {0, 40, 100, 140, 200, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Prefab> templates;
        for (size_t i = 0; i < c.lengths.size(); ++i)
            templates.push_back(Piece("Piece" + std::to_string(i), c.lengths[i]));
        Build(templates, {3, 0.5f, 0}, [&](Road_Poling& p) { p.roadAmountInPool = c.copies; });
        EXPECT_EQ(pool->roadLength, c.lengths);
        ASSERT_EQ(pool->roads.size(), c.starts.size());
        for (size_t k = 0; k < c.starts.size(); ++k) {
            GameObject* piece = pool->roads[k].Get();
            EXPECT_EQ(piece->GetName(), "Piece" + std::to_string(k % c.lengths.size())) << k;
            EXPECT_EQ(piece->transform.Position(), Vector3(k == 0 ? 3.f : 0.f, 0.5f, c.starts[k])) << k;
            EXPECT_EQ(piece->transform.Parent()->gameObject->GetName(), "All Roads");
        }
        EXPECT_EQ(pool->index, 0);
        for (const RoadObjects& t : pool->Objects)
            EXPECT_FALSE(t.roadObject->ActiveSelf()) << "the templates are hidden";
        Clear();
    }
}

TEST_F(RoadPool, APieceMovesOnlyOnceTheCameraIsMoreThanTwoLengthsPastItsStart) {
    struct Case {
        float cameraZ;
        bool moved;
    };
    for (Case c : {Case{120, false}, Case{120.01f, true}}) {
        Build({Piece("Piece", 60)}, {0, 0, 0});
        CameraAt(c.cameraZ);
        engine.Step(1.f / 60);
        std::vector<Vector3> at = Positions();
        EXPECT_EQ(at[0].z, c.moved ? 480.f : 0.f) << c.cameraZ;
        for (size_t k = 1; k < at.size(); ++k)
            EXPECT_EQ(at[k].z, 60.f * k) << "only the first piece is that far behind";
        Clear();
    }
}

// A camera far ahead all at once: every piece far enough behind moves one pool length in that
// frame, even though it is still behind, and again in the next.
TEST_F(RoadPool, ACameraJumpMovesEachPieceBehindItOnceAFrame) {
    Build({Piece("Piece", 60)}, {0, 0, 0});
    CameraAt(1000);
    engine.Step(1.f / 60);
    std::vector<Vector3> at = Positions();
    for (size_t k = 0; k < at.size(); ++k)
        EXPECT_EQ(at[k].z, 60.f * k + 480) << k;
    engine.Step(1.f / 60);
    at = Positions();
    for (size_t k = 0; k < at.size(); ++k)
        EXPECT_EQ(at[k].z, 60.f * k + (k < 7 ? 960 : 480)) << k; // 900 + 120 is not behind 1000
}

// A camera riding on at speed always has the road under it and well ahead, with no gap and no
// object made or removed.
TEST_F(RoadPool, TheRoadStaysWholeAheadOfAMovingCamera) {
    Build({Piece("A", 60), Piece("B", 60)}, {0, 0, -60}, [](Road_Poling& p) { p.roadAmountInPool = 4; });
    engine.Step(1.f / 60); // the measuring copies go at the end of the first frame
    size_t objects = engine.Objects().size();
    for (int frame = 0; frame < 1000; ++frame) {
        float z = frame * 7.5f;
        CameraAt(z);
        engine.Step(1.f / 60);
        std::vector<float> starts;
        for (const Vector3& p : Positions())
            starts.push_back(p.z);
        std::sort(starts.begin(), starts.end());
        for (size_t k = 1; k < starts.size(); ++k)
            ASSERT_EQ(starts[k] - starts[k - 1], 60.f) << "a gap at frame " << frame;
        ASSERT_LE(starts.front(), z) << frame;
        ASSERT_GE(starts.back() + 60, z + 300) << frame;
    }
    EXPECT_EQ(engine.Objects().size(), objects);
}

TEST_F(RoadPool, WithoutMeasuringEveryTemplateIsTheManualLength) {
    Build({Piece("Short", 20), Piece("Long", 90)}, {0, 0, 0}, [](Road_Poling& p) {
        p.automaticRoadLength = false;
        p.manualRoadLength = 50;
        p.roadAmountInPool = 2;
    });
    EXPECT_EQ(pool->roadLength, (std::vector<float>{50, 50}));
    std::vector<Vector3> at = Positions();
    for (size_t k = 0; k < at.size(); ++k)
        EXPECT_EQ(at[k].z, 50.f * k);
}

// The first renderer found always counts; after it, only child renderers whose object is on
// exactly the pool's layer.
TEST_F(RoadPool, OnlyTheFirstRendererAndChildrenOnExactlyTheLayerCountInTheLength) {
    struct Case {
        const char* name;
        int mask;
        std::function<GameObject*()> build;
        float length;
    };
    const Case cases[] = {
        {"a child on the layer", 1 << RoadLayer,
         [] {
             GameObject* root = Slab("Piece", nullptr, 0, 60);
             Slab("Shoulder", &root->transform, 0, 100, RoadLayer);
             return root;
         },
         100},
        {"scenery on another layer", 1 << RoadLayer,
         [] {
             GameObject* root = Slab("Piece", nullptr, 0, 60);
             Slab("Dune", &root->transform, -20, 120);
             return root;
         },
         60},
        {"a mask of two layers matches none", (1 << RoadLayer) | (1 << 13),
         [] {
             GameObject* root = Slab("Piece", nullptr, 0, 60);
             Slab("Shoulder", &root->transform, 0, 100, RoadLayer);
             return root;
         },
         60},
        {"the first renderer counts on any layer", 1 << RoadLayer,
         [] {
             GameObject* root = GameObject::Create("Piece");
             Slab("Dune", &root->transform, 0, 80);
             Slab("Asphalt", &root->transform, 0, 50, RoadLayer);
             Slab("Hill", &root->transform, 0, 200);
             return root;
         },
         80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({Prefab("Piece", c.build)}, {0, 0, 0}, [&](Road_Poling& p) { p.Layer = c.mask; });
        EXPECT_NEAR(pool->roadLength.at(0), c.length, 1e-3f);
        engine.Step(1.f / 60);
        // The measuring copy is gone: the template and its eight copies are left.
        int pieces = 0;
        for (auto& o : engine.Objects())
            pieces += o->GetName() == "Piece";
        EXPECT_EQ(pieces, 9);
        Clear();
    }
}

TEST_F(RoadPool, MissingTemplatesAreNamedOnceAndTheRestMakeTheRoad) {
    struct Case {
        const char* name;
        std::function<void(Road_Poling&)> spoil;
        size_t pieces;
        const char* error;
    };
    const Case cases[] = {
        {"no templates", [](Road_Poling& p) { p.Objects.clear(); }, 0, "has no road piece templates"},
        {"a missing template", [](Road_Poling& p) { p.Objects.insert(p.Objects.begin(), RoadObjects{}); }, 8,
         "a road piece template is missing"},
        {"a plain object", [](Road_Poling& p) { p.Objects.push_back({GameObject::Create("Loose")}); }, 8,
         "'Loose' was not built from a template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Capture capture;
        Build({Piece("Piece", 60)}, {0, 0, 0}, c.spoil);
        EXPECT_EQ(pool->roads.size(), c.pieces);
        EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 1u);
        EXPECT_TRUE(capture.Contains(Log::Channel::Error, c.error)) << capture.ErrorText();
        CameraAt(5000);
        for (int i = 0; i < 5; ++i)
            engine.Step(1.f / 60);
        EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 1u) << capture.ErrorText();
        Clear();
    }
}

} // namespace
