/*
 * Draws small scenes and checks which materials end up in the recorded frame. A test makes boxes
 * through the fixture, changes materials on the renderers, calls Frame, and then reads that
 * frame's batches or counters. Materials are held by shared pointer, so a colour change reaches
 * the renderers that share one until a renderer asks for its own instance.
 */
#include "RenderFixture.h"

#include "platform/log/Log.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {

class MaterialTest : public RenderFixture {
protected:
    MaterialTest() { MakeCamera({0, 0, -10}); }
    // The material of the first batch drawn of `kind`.
    const Material* Drawn(bool transparent) {
        // A pass keeps its opaque batches first and its transparent ones right behind: with
        // firstBatch 0 and one opaque batch, the first transparent one is at index 1. The data is
        // that of the last frame, so call Frame first. An empty group gives null.
        const RenderFrame& f = renderer().LastFrame();
        const CameraPass& p = f.passes.at(0);
        uint32_t count = transparent ? p.transparentBatchCount : p.opaqueBatchCount;
        if (count == 0) return nullptr;
        return f.batches[p.firstBatch + (transparent ? p.opaqueBatchCount : 0)].material;
    }
};

TEST_F(MaterialTest, ColourChangesShowOnEveryRendererSharingTheMaterial) {
    auto paint = Material::Create("paint", Color::Red());
    MeshRenderer* a = MakeBox({0, 0, 0}, paint);
    MeshRenderer* b = MakeBox({2, 0, 0}, paint);
    paint->SetColor(Color::Blue());
    EXPECT_EQ(a->GetMaterial()->GetColor(), Color::Blue());
    EXPECT_EQ(b->GetMaterial()->GetColor(), Color::Blue());
    Frame();
    EXPECT_EQ(renderer().Stats().drawCalls, 1) << "one material, one mesh: one instanced batch";
    EXPECT_EQ(Drawn(false)->GetColor(), Color::Blue());
}

TEST_F(MaterialTest, AnInstanceIsTheRenderersOwnCopy) {
    auto paint = Material::Create("paint", Color::Red());
    MeshRenderer* car = MakeBox({0, 0, 0}, paint);
    MeshRenderer* other = MakeBox({2, 0, 0}, paint);
    std::shared_ptr<Material> own = car->GetMaterialInstance();
    ASSERT_TRUE(own);
    EXPECT_NE(own, paint);
    EXPECT_EQ(car->GetMaterialInstance(), own) << "copied once";
    own->SetColor(Color::Green());
    EXPECT_EQ(other->GetMaterial()->GetColor(), Color::Red());
    EXPECT_EQ(paint->GetColor(), Color::Red());
    Frame();
    // The car now draws with its copy, so the two boxes can no longer share one batch.
    EXPECT_EQ(renderer().Stats().drawCalls, 2);

    Log::Capture capture;
    EXPECT_EQ(car->GetMaterialInstance(3), nullptr);
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "has no material 3"));
}

TEST_F(MaterialTest, BlinkSwapsInTheSeeThroughMaterialAndRestoresEveryRenderer) {
    // The respawn blink: save each renderer's material, give all the see-through one, restore.
    auto body = Material::Create("body", Color::Red());
    auto glass = Material::Create("glass", Color(0.2f, 0.2f, 0.3f, 1));
    // Two sub-meshes, slots 0 and 1, so the car needs two materials.
    auto merged = MeshBuilder::Merge({{unitBox, Matrix4(1.f), 0}, {unitBox, MeshBuilder::TRS({0, 1, 0}), 1}});
    MeshRenderer* car = MakeBox({0, 0, 0}, nullptr, merged);
    car->SetMaterials({body, glass});
    GameObject* rider = GameObject::Create("Rider");
    GameObject* arm = GameObject::Create("Arm", &rider->transform);
    auto* skin = rider->AddComponent<SkinnedMeshRenderer>(nullptr, Material::Create("skin", Color::Yellow()));
    skin->AddPart(arm, MeshBuilder::Cylinder(0.1f, 0.6f));
    auto seeThrough = Material::CreateTransparent("blink", Color(1, 1, 1, 0.3f));

    std::vector<MeshRendererBase*> all{car, skin};
    // GetMaterial and SetMaterial work on slot 0 alone, so one pointer per renderer is enough.
    // saved[i] belongs to all[i].
    std::vector<std::shared_ptr<Material>> saved;
    for (MeshRendererBase* r : all)
        saved.push_back(r->GetMaterial());
    for (MeshRendererBase* r : all)
        r->SetMaterial(seeThrough);
    Frame();
    EXPECT_EQ(Drawn(true), seeThrough.get());
    EXPECT_EQ(car->GetMaterials()[1], glass) << "the other slots keep their materials";

    for (size_t i = 0; i < all.size(); ++i)
        all[i]->SetMaterial(saved[i]);
    Frame();
    // Null here also shows that glass, made with Create and not CreateTransparent, draws as
    // opaque.
    EXPECT_EQ(Drawn(true), nullptr);
    EXPECT_EQ(car->GetMaterials(), (std::vector<std::shared_ptr<Material>>{body, glass}));
    EXPECT_EQ(skin->GetMaterial()->Name(), "skin");
}

TEST_F(MaterialTest, SeeThroughDrawsAfterOpaqueFromFarToNear) {
    auto glass = Material::CreateTransparent("glass", Color(0, 0, 1, 0.5f));
    // The nearer box is made first, so the order checked below cannot come from creation order.
    // Seen from the camera at z -10, the two lie 15 and 30 away.
    MakeBox({0, 0, 5}, glass);
    MakeBox({0, 0, 20}, glass);
    MakeBox({0, 0, 0});
    Frame();
    const RenderFrame& f = renderer().LastFrame();
    const CameraPass& p = f.passes[0];
    ASSERT_EQ(p.opaqueBatchCount, 1u);
    // One instanced batch: instances are drawn in order, so far-to-near holds inside it.
    ASSERT_EQ(p.transparentBatchCount, 1u);
    const DrawBatch& glassBatch = f.batches[p.firstBatch + 1];
    ASSERT_EQ(glassBatch.instanceCount, 2u);
    // Column 3 of an instance matrix holds the translation, so [3].z is the box's world z.
    EXPECT_FLOAT_EQ(f.instances[glassBatch.firstInstance][3].z, 20.f);
    EXPECT_FLOAT_EQ(f.instances[glassBatch.firstInstance + 1][3].z, 5.f);
}

TEST_F(MaterialTest, MissingMaterialsDrawWithTheDefault) {
    MeshRenderer* r = MakeBox({0, 0, 0});
    // An empty list and a null entry are two ways to have no material; both boxes must still be
    // drawn.
    r->SetMaterials({});
    MeshRenderer* s = MakeBox({1, 0, 0});
    s->SetMaterial(nullptr);
    Frame();
    EXPECT_EQ(renderer().Stats().meshesDrawn, 2);
    EXPECT_EQ(Drawn(false)->Name(), "Default");
}

} // namespace
