/*
 * Checks the quads the interface puts into its overlay list: bounds, colours, texture coordinates,
 * texture and order. Tests on ImageFixture change an image, call Drawn to rebuild the list and
 * compare it with pixel rectangles worked out by hand. A quad takes four vertices, so quad n
 * starts at index 4n, in drawing order. The last two tests step whole frames instead, to check
 * when the list is built and that the renderer gets it.
 */
#include "OverlayProbe.h"
#include "UiFixture.h"

#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

namespace {

// Needs an interface system in the engine and at least one quad in its list.
float FirstUiVertexX(Engine& engine) {
    return engine.FindSystem<UiSystem>()->Overlay().Vertices()[0].x;
}

struct ImageFixture : UiFixture {
    GameObject* canvas = MakeCanvas();
    // A 200 × 100 image in the middle of the screen: pixels 540..740 × 310..410.
    Image* image = MakeElement(canvas, "image", {200, 100})->AddComponent<Image>();
    const UiRect box{540, 310, 200, 100};

    // Rebuilds the list without stepping the engine, so each call shows the properties as they are
    // now; Overlay alone returns what the last build made.
    const OverlayList& Drawn() {
        ui.BuildOverlay();
        return ui.Overlay();
    }
};

TEST_F(ImageFixture, SimpleImageCoversItsRectangleInItsColour) {
    image->color = {0, 1, 0, 1};
    const OverlayList& list = Drawn();
    ASSERT_EQ(QuadCount(list), 1u);
    ExpectRect(VertexBounds(list), box);
    EXPECT_EQ(list.Commands()[0].texture, Texture::White()) << "no sprite: a flat colour";
    EXPECT_EQ(list.Vertices()[0].g, 255);
    EXPECT_EQ(list.Vertices()[0].r, 0);
}

TEST_F(ImageFixture, PreserveAspectFitsTheSpriteAboutThePivot) {
    // The 50 × 50 sprite grows by the smaller of 200 / 50 and 100 / 50, so it becomes 100 × 100.
    // The pivot shares out the spare 100 pixels of width: 0.5 puts 50 on the left, giving x 590.
    image->sprite = Sprite::FromTexture(std::make_shared<Texture>(50, 50, "square"));
    image->preserveAspect = true;
    ExpectRect(VertexBounds(Drawn()), {590, 310, 100, 100});
    // The pivot moves the rectangle as well: its left edge now stands at the screen's centre, x
    // 640, and pivot 0 leaves no spare width to the left of the picture.
    image->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    UiRect moved = VertexBounds(Drawn());
    EXPECT_NEAR(moved.x, 640, 0.01f) << "a left pivot keeps the picture at the left edge";
}

TEST_F(ImageFixture, HorizontalAndVerticalFillCutTheQuad) {
    image->sprite = Sprite::FromTexture(std::make_shared<Texture>(8, 8, "bar"));
    image->imageType = Image::ImageType::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillAmount = 0.25f;
    // A quarter of 200 is 50 pixels. Counted from the right edge instead, the cut starts at 740 -
    // 50 = 690.
    ExpectRect(VertexBounds(Drawn()), {540, 310, 50, 100});
    EXPECT_NEAR(Drawn().Vertices()[1].u, 0.25f, 1e-5f) << "the texture is cut, not squeezed";
    image->fillOrigin = Image::OriginRight;
    ExpectRect(VertexBounds(Drawn()), {690, 310, 50, 100});

    image->fillMethod = Image::FillMethod::Vertical;
    // Screen y grows downwards, so the bottom half starts at 310 + 50 = 360 and the top half at
    // 310.
    image->fillOrigin = Image::OriginBottom;
    image->fillAmount = 0.5f;
    ExpectRect(VertexBounds(Drawn()), {540, 360, 200, 50});
    image->fillOrigin = Image::OriginTop;
    ExpectRect(VertexBounds(Drawn()), {540, 310, 200, 50});

    image->fillAmount = 0;
    EXPECT_EQ(QuadCount(Drawn()), 0u);
    image->imageType = Image::ImageType::Simple; // the amount means nothing to a simple image
    ExpectRect(VertexBounds(Drawn()), box);
}

TEST_F(ImageFixture, RadialFillSweepsFromItsOrigin) {
    image->imageType = Image::ImageType::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = Image::RadialBottom;
    image->fillClockwise = true;
    image->fillAmount = 0.25f; // bottom, turning clockwise on screen: the lower-left quarter
    ExpectRect(VertexBounds(Drawn()), {540, 360, 100, 50});
    // The counts fit one quad for each eighth of a turn begun: 0.25 × 8 is 2, and 0.999 × 8 =
    // 7.992 takes 8.
    EXPECT_EQ(QuadCount(Drawn()), 2u);
    image->fillAmount = 0.5f;
    // Half a turn clockwise from the bottom climbs the left side to the top, so the left half is
    // covered.
    ExpectRect(VertexBounds(Drawn()), {540, 310, 100, 100});
    image->fillClockwise = false;
    ExpectRect(VertexBounds(Drawn()), {640, 310, 100, 100}); // anticlockwise: the right half
    // Still anticlockwise, so a quarter turn from the top covers the upper left.
    image->fillOrigin = Image::RadialTop;
    image->fillAmount = 0.25f;
    ExpectRect(VertexBounds(Drawn()), {540, 310, 100, 50});
    image->fillAmount = 0.999f;
    EXPECT_EQ(QuadCount(Drawn()), 8u);
    ExpectRect(VertexBounds(Drawn()), box);
}

TEST_F(ImageFixture, DrawsOnlyActiveEnabledGraphicsChildrenOverParents) {
    Image* child = MakeElement(image->gameObject, "child", {20, 20})->AddComponent<Image>();
    child->color = {1, 0, 0, 1};
    const OverlayList& list = Drawn();
    ASSERT_EQ(QuadCount(list), 2u);
    EXPECT_EQ(list.Vertices()[4].r, 255) << "the child comes after its parent";
    image->SetEnabled(false);
    EXPECT_EQ(QuadCount(Drawn()), 1u) << "a disabled parent graphic hides only itself";
    image->gameObject->SetActive(false);
    EXPECT_EQ(QuadCount(Drawn()), 0u) << "an inactive object hides its subtree";
    // The child draws again from here on while image itself stays disabled, so the empty list
    // below is the canvas's doing.
    image->gameObject->SetActive(true);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(QuadCount(Drawn()), 0u);
}

TEST_F(ImageFixture, CanvasesDrawBySortingOrder) {
    GameObject* front = MakeCanvas("Front", 5); // created later, sorted first below
    GameObject* back = MakeCanvas("Back", -1);
    MakeElement(front, "f", {10, 10})->AddComponent<Image>()->color = {0, 0, 1, 1};
    MakeElement(back, "b", {10, 10})->AddComponent<Image>()->color = {1, 0, 0, 1};
    const OverlayList& list = Drawn();
    // The third quad is the fixture's own image, on a canvas that sorts between the two: vertices
    // 0..3 are Back's, 4..7 the image's and 8..11 Front's.
    ASSERT_EQ(QuadCount(list), 3u);
    EXPECT_EQ(list.Vertices()[0].r, 255) << "sorting order -1 first";
    EXPECT_EQ(list.Vertices()[8].b, 255) << "sorting order 5 last";
}

TEST_F(ImageFixture, RawImageShowsItsTexturePart) {
    auto picture = std::make_shared<Texture>(64, 32, "icon");
    RawImage* raw = MakeElement(canvas, "raw", {64, 32})->AddComponent<RawImage>();
    raw->texture = picture;
    // Offset first, then size, in fractions of the texture: u runs from 0.5 to 0.5 + 0.5 = 1, the
    // right half of the picture.
    raw->uvRect = {0.5f, 0, 0.5f, 1};
    // Leaves the raw image as the sole quad, so command 0 and vertex 0 are its own.
    image->SetEnabled(false);
    const OverlayList& list = Drawn();
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].texture, picture);
    EXPECT_FLOAT_EQ(list.Vertices()[0].u, 0.5f);
    EXPECT_FLOAT_EQ(list.Vertices()[1].u, 1.f);
}

TEST_F(UiFixture, OverlayIsBuiltOncePerFrameAndReachableFromTheSystem) {
    GameObject* canvas = MakeCanvas();
    Image* image = MakeElement(canvas, "image", {10, 10})->AddComponent<Image>();
    Frame();
    EXPECT_EQ(QuadCount(ui.Overlay()), 1u);
    image->SetEnabled(false);
    EXPECT_EQ(QuadCount(ui.Overlay()), 1u) << "the same frame keeps its list";
    Frame();
    EXPECT_EQ(QuadCount(ui.Overlay()), 0u);
}

TEST(UiRenderer, TheRendererDrawsTheInterfaceWhicheverCameFirst) {
    for (bool rendererFirst : {true, false}) {
        // Each pass builds its own engine, since the order in which renderer and interface appear
        // is what is tested. In the second pass the renderer is first asked for when canvas and
        // image already exist.
        Engine engine;
        engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
        if (rendererFirst) Renderer::Of(engine);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* o = GameObject::Create("image", &canvas->transform);
        o->AddComponent<RectTransform>();
        o->AddComponent<Image>();
        Renderer& renderer = Renderer::Of(engine);
        engine.Step(1.f / 60);
        engine.Step(1.f / 60);
        EXPECT_EQ(QuadCount(renderer.Overlay()), 1u)
            << (rendererFirst ? "renderer first" : "interface first");
        EXPECT_EQ(renderer.Overlay().Vertices()[0].x, FirstUiVertexX(engine));
    }
}

} // namespace
