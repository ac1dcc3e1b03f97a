/*
 * Checks how anchors, pivot, size and offset become a pixel rectangle, and how the canvas scale
 * follows the screen size. The table-driven test builds one element per case and measures it at
 * two screen sizes; the other tests cover the scale factor, nesting under a scaled parent, and
 * resizing. Layout inputs are in canvas units with y pointing up, while expected rectangles are in
 * pixels with y pointing down. The screen size is shared static state, so a test that depends on a
 * particular size sets it before measuring or relies on the one the fixture leaves.
 */
#include "UiFixture.h"

namespace {

struct LayoutCase {
    // Goes into the failure message; the test's own name carries only the case index.
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    UiRect at720p, at1080p; // pixels, top-left origin
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which UiFixture
// already brings in.
class CanvasLayout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CanvasLayout, PlacesTheRectangleAtBothScreenSizes) {
    const LayoutCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    GameObject* o = GameObject::Create("element", &canvas->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->anchoredPosition = c.anchoredPosition;

    // The element is laid out once and only the screen changes, so ScreenRect has to follow the
    // current size. Both screens are 16:9, so each 1080p rectangle is the 720p one times 1.5.
    Screen::SetSize(1280, 720);
    ExpectRect(rt->ScreenRect(), c.at720p, std::string(c.what) + " at 1280x720");
    Screen::SetSize(1920, 1080);
    ExpectRect(rt->ScreenRect(), c.at1080p, std::string(c.what) + " at 1920x1080");
}

// Worked example for the top-right case at 1280x720: the anchor is (1280, 720) with y up, and the
// offset puts the pivot at (1270, 710). The pivot is the element's own top-right, so it spans x
// 1070 to 1270 and its top lies 720 - 710 = 10 pixels down. Where the anchors are apart, sizeDelta
// is added to the span between them: 1280 - 20 = 1260 for the stretched case.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasLayout,
                         ::testing::Values(LayoutCase{"centred",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {200, 100},
                                                      {0, 0},
                                                      {540, 310, 200, 100},
                                                      {810, 465, 300, 150}},
                                           LayoutCase{"top-right corner, pivot at its own top-right",
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {200, 100},
                                                      {-10, -10},
                                                      {1070, 10, 200, 100},
                                                      {1605, 15, 300, 150}},
                                           LayoutCase{"bottom-left, pivot bottom-left, moved up",
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {50, 50},
                                                      {20, 40},
                                                      {20, 630, 50, 50},
                                                      {30, 945, 75, 75}},
                                           LayoutCase{"pivot at the left edge of a centred anchor",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0.5f},
                                                      {100, 20},
                                                      {0, 0},
                                                      {640, 350, 100, 20},
                                                      {960, 525, 150, 30}},
                                           LayoutCase{"stretched with a 10-unit margin",
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {-20, -20},
                                                      {0, 0},
                                                      {10, 10, 1260, 700},
                                                      {15, 15, 1890, 1050}},
                                           LayoutCase{"a bar along the top",
                                                      {0, 1},
                                                      {1, 1},
                                                      {0.5f, 1},
                                                      {0, 80},
                                                      {0, 0},
                                                      {0, 0, 1280, 80},
                                                      {0, 0, 1920, 120}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // which rules out the descriptions with their spaces and commas.
                             return "case" + std::to_string(info.index);
                         });

// Halfway is a geometric mean of the width and height ratios to 1280x720: at 2560x720 they are 2
// and 1, giving sqrt(2), not 1.5.
TEST_F(UiFixture, CanvasScaleMatchesWidthAndHeightHalfway) {
    GameObject* canvas = MakeCanvas();
    Canvas* c = canvas->GetComponent<Canvas>();
    struct {
        int w, h;
        float scale;
    } cases[] = {{1280, 720, 1.f},
                 {1920, 1080, 1.5f},
                 {640, 360, 0.5f},
                 {1280, 1024, std::sqrt(1024.f / 720.f)},
                 {2560, 720, std::sqrt(2.f)}};
    for (auto& k : cases) {
        Screen::SetSize(k.w, k.h);
        EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-4f) << k.w << "x" << k.h;
        // Canvas units times scale must give back the screen width, whatever the aspect ratio.
        EXPECT_NEAR(c->Size().x * c->ScaleFactor(), static_cast<float>(k.w), 0.01f);
    }
    c->matchWidthOrHeight = 0; // match the width only
    // The width still equals 1280, so the extra height no longer changes the scale.
    Screen::SetSize(1280, 1024);
    EXPECT_NEAR(c->ScaleFactor(), 1.f, 1e-5f);
}

TEST_F(UiFixture, NestedRectsAndTransformScaleCompose) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeElement(canvas, "panel", {400, 200}, {100, 0}); // centre at x 740
    GameObject* child = GameObject::Create("child", &panel->transform);
    auto* rt = child->AddComponent<RectTransform>();
    rt->Stretch({10, 10}, {10, 10});
    // The panel covers x 540 to 940 and y 260 to 460; a margin of 10 on each side leaves 380 by
    // 180.
    ExpectRect(rt->ScreenRect(), {550, 270, 380, 180}, "stretched inside the panel");
    panel->transform.SetLocalScale({0.5f, 0.5f, 1});
    // Halving happens about the panel's centre (740, 360): the left edge goes from 190 to 95
    // pixels away, hence 645, and the top from 90 to 45, hence 315.
    ExpectRect(rt->ScreenRect(), {645, 315, 190, 90}, "the panel scaled to half about its pivot");
    EXPECT_EQ(rt->Size(), Vector2(380, 180)) << "layout size is before the transform's scale";
}

TEST_F(UiFixture, SetSizeKeepsAnchorsAndPivot) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = GameObject::Create("bar", &canvas->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {1, 0.5f};
    rt->sizeDelta = {0, 40};
    // The anchors span the full 1280 units across, so a width of 640 needs a sizeDelta of 640 -
    // 1280 = -640. Vertically they coincide, so the delta is the height itself.
    rt->SetSize({640, 40});
    EXPECT_EQ(rt->sizeDelta, Vector2(-640, 40));
    EXPECT_EQ(rt->Size(), Vector2(640, 40));
}

} // namespace
