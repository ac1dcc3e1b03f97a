/*
 * Drives Text components through UiSystem and checks the vertices, quads and atlas texels that
 * come out, then starts font libraries on missing and damaged files. The fixture tests change the
 * fields of one Text and call BuildOverlay again before reading, because the overlay holds the
 * last build only. Measuring calls such as PreferredWidth need no build. The last two tests make
 * an Engine or a FontLibrary of their own, as each needs its own font directory and counts error
 * lines.
 */
#include "OverlayProbe.h"
#include "UiFixture.h"

#include "platform/log/Log.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

struct TextFixture : UiFixture {
    GameObject* canvas = MakeCanvas();
    // Every call adds another element at the canvas centre, so a test that measures the whole
    // overlay makes one text and edits it.
    Text* MakeText(const std::string& s, int size, const Vector2& box = {400, 100}) {
        GameObject* o = MakeElement(canvas, "text", box);
        Text* t = o->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        return t;
    }
};

TEST_F(TextFixture, MeasuredWidthGrowsWithTextSizeAndWeight) {
    Text* t = MakeText("Go", 30);
    float go = t->PreferredWidth();
    t->text = "Go faster";
    float faster = t->PreferredWidth();
    t->text = "Go faster now";
    float now = t->PreferredWidth();
    EXPECT_GT(go, 10.f);
    EXPECT_LT(go, faster);
    EXPECT_LT(faster, now);
    t->fontSize = 60;
    // The tolerance is a tenth of the old width, so 1.9 to 2.1 times passes; advances need not
    // scale exactly.
    EXPECT_NEAR(t->PreferredWidth(), 2 * now, 0.1f * now) << "twice the size, about twice the width";
    t->fontSize = 30;
    t->fontStyle = Text::FontStyle::Bold;
    EXPECT_GT(t->PreferredWidth(), now) << "bold is wider";
    // The widths are to come from a font file, not from the built-in fallback.
    EXPECT_FALSE(t->GetFont().IsBuiltin());
}

TEST_F(TextFixture, AlignmentPlacesTheBlockInItsRectangle) {
    Text* t = MakeText("Score", 30);
    UiRect box = t->GetComponent<RectTransform>()->ScreenRect(); // 440..840 × 310..410
    struct {
        TextAnchor anchor;
        int column, row; // 0 start, 1 middle, 2 end
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},
                 {TextAnchor::UpperRight, 2, 0}, {TextAnchor::MiddleCenter, 1, 1},
                 {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerRight, 2, 2}};
    for (auto& c : cases) {
        t->alignment = c.anchor;
        ui.BuildOverlay();
        // This text is the only thing on the canvas, so the bounds of the whole overlay are the
        // bounds of the block.
        UiRect ink = VertexBounds(ui.Overlay());
        // An empty overlay gives a zero rectangle; stopping here keeps it from being compared with
        // the box.
        ASSERT_GT(ink.width, 0) << static_cast<int>(c.anchor);
        const float slack = 6; // side bearings and the space under the baseline
        if (c.column == 0) {
            EXPECT_NEAR(ink.x, box.x, slack);
        }
        if (c.column == 1) {
            EXPECT_NEAR(ink.Center().x, box.Center().x, slack);
        }
        if (c.column == 2) {
            EXPECT_NEAR(ink.XMax(), box.XMax(), slack);
        }
        // The vertical tolerances are wider than the slack used for columns: no letter of "Score"
        // goes below the baseline, so the ink does not fill the line's height.
        if (c.row == 0) {
            EXPECT_NEAR(ink.y, box.y, 10.f);
        }
        if (c.row == 1) {
            EXPECT_NEAR(ink.Center().y, box.Center().y, 8.f);
        }
        if (c.row == 2) {
            EXPECT_NEAR(ink.YMax(), box.YMax(), 12.f);
        }
        // Whatever the anchor, the ink may leave the box sideways by one pixel at most, which is
        // stricter than the slack above.
        EXPECT_GE(ink.x, box.x - 1);
        EXPECT_LE(ink.XMax(), box.XMax() + 1);
    }
}

TEST_F(TextFixture, LongTextWrapsAtTheRectangleWidth) {
    Text* t = MakeText("ride against the traffic for double points", 30, {200, 300});
    ui.BuildOverlay();
    UiRect wrapped = VertexBounds(ui.Overlay());
    // The rectangle is 200 wide; one more pixel is allowed for rounding.
    EXPECT_LE(wrapped.width, 201.f);
    EXPECT_GT(wrapped.height, 3 * 30.f) << "several lines";
    EXPECT_GT(t->PreferredHeight(), 3 * 30.f);
    t->wrap = false;
    ui.BuildOverlay();
    // With wrapping off the line has to pass twice the rectangle's width, so a slight overrun
    // would not do.
    EXPECT_GT(VertexBounds(ui.Overlay()).width, 400.f) << "one line runs out of the rectangle";
}

TEST_F(TextFixture, ColourAndAlphaReachTheVertices) {
    Text* t = MakeText("A", 30);
    t->color = {1, 0, 0, 0.5f};
    ui.BuildOverlay();
    ASSERT_FALSE(ui.Overlay().Vertices().empty());
    const OverlayVertex& v = ui.Overlay().Vertices()[0];
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.g, 0);
    // 0.5 * 255 is 127.5, so alpha is rounded to 128; cutting off the fraction would give 127.
    EXPECT_EQ(v.a, 128);
    const auto& atlas = ui.Overlay().Commands()[0].texture;
    EXPECT_GT(atlas->Width(), 1) << "glyphs come from an atlas texture";
}

TEST_F(TextFixture, BestFitShrinksToFitAndStopsAtTheMinimum) {
    Text* t = MakeText("Best", 20, {300, 60});
    t->bestFit = true;
    t->bestFitMinSize = 10;
    t->bestFitMaxSize = 40;
    ui.BuildOverlay();
    // The short word fits 300 x 60 even at the maximum, so the size shown is 40: best fit goes by
    // its own limits and not by fontSize, which is 20.
    EXPECT_EQ(t->ShownFontSize(), 40);
    t->text = "Best score of the whole week";
    ui.BuildOverlay();
    EXPECT_LT(t->ShownFontSize(), 40);
    EXPECT_GE(t->ShownFontSize(), 10);
    // The box is 60 high, with two pixels allowed on top.
    EXPECT_LE(VertexBounds(ui.Overlay()).height, 62.f);
    // If a W is about as wide as the font size, 400 of them at size 10 need some 4000 pixels, over
    // thirteen lines of 300, which cannot fit into a height of 60. The size must still stop at 10.
    t->text = std::string(400, 'W');
    ui.BuildOverlay();
    EXPECT_EQ(t->ShownFontSize(), 10);
}

TEST_F(TextFixture, OddCharactersAndBrokenUtf8DrawWithoutTrouble) {
    // The string ends in the first two of the three bytes of a euro sign. Eleven visible
    // characters come before them, so more than eight quads shows that the broken tail did not
    // cost the rest.
    Text* t = MakeText("120 km/h · ±5 € \xE2\x82", 20);
    ui.BuildOverlay();
    EXPECT_GT(QuadCount(ui.Overlay()), 8u);
    // The bytes 0xFF and 0xFE never occur in valid UTF-8. For this text the build only has to
    // finish; no quads are counted.
    t->text = "\xff\xfe\n\n";
    ui.BuildOverlay();
    t->text.clear();
    ui.BuildOverlay();
    EXPECT_EQ(QuadCount(ui.Overlay()), 0u);
}

// Glyph pictures are coverage only; under every glyph quad of a text the atlas holds ink, and
// growing the atlas keeps what earlier glyphs drew.
TEST_F(TextFixture, GlyphAtlasHoldsCoverageAndKeepsItWhenItGrows) {
    // A few hundred glyphs at the largest atlas size are enough to outgrow the first picture.
    GlyphAtlas& atlas = ui.Fonts().Get(FontLibrary::Style::Normal).AtlasFor(Font::MaxAtlasPixelSize);
    // Returns the strongest coverage, 0 to 255, inside a glyph's cell. Get comes before GetTexture
    // because it may draw the glyph and move the atlas to a taller picture; a texture fetched
    // earlier could then be the old one.
    auto inkUnder = [&](uint32_t c) {
        const Glyph& g = atlas.Get(c);
        const Texture& t = *atlas.GetTexture();
        int most = 0;
        for (int y = g.atlasY; y < g.atlasY + g.height; ++y)
            for (int x = g.atlasX; x < g.atlasX + g.width; ++x)
                most = std::max<int>(most, t.Pixels()[static_cast<size_t>(y * t.Width() + x)]);
        return most;
    };
    ASSERT_EQ(atlas.GetTexture()->Format(), TextureFormat::Alpha8);
    // One element per texel and no padding between rows, which the index y * width + x in inkUnder
    // relies on.
    EXPECT_EQ(atlas.GetTexture()->Pixels().size(),
              static_cast<size_t>(atlas.GetTexture()->Width() * atlas.GetTexture()->Height()));
    EXPECT_GT(inkUnder('A'), 200);
    EXPECT_EQ(atlas.GetTexture()->Pixels()[0], 0) << "the border between glyphs stays clear";
    // This copy of the pointer keeps the old picture, so its height can be compared after the
    // atlas has changed to another.
    auto first = atlas.GetTexture();
    for (uint32_t c = 0x20; c < 0x17F; ++c) // enough big characters to need a taller picture
        atlas.Get(c);
    ASSERT_NE(atlas.GetTexture(), first);
    EXPECT_EQ(atlas.GetTexture()->Format(), TextureFormat::Alpha8);
    EXPECT_GT(atlas.GetTexture()->Height(), first->Height());
    EXPECT_GT(inkUnder('A'), 200) << "copied into the taller picture";
    EXPECT_GT(inkUnder(0x17E), 100) << "a glyph added after growing";
}

TEST(TextFonts, MissingFontFileFallsBackWithOneErrorLine) {
    Log::Capture capture;
    Engine engine;
    engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
    UiSystem& ui = engine.System<UiSystem>();
    // The directory is set before the first Text exists, so both styles are looked up in the
    // missing folder.
    ui.Fonts().SetDirectory("/nonexistent/fonts");
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (auto style : {Text::FontStyle::Normal, Text::FontStyle::Bold}) {
        GameObject* o = GameObject::Create("label", &canvas->transform);
        o->AddComponent<RectTransform>()->sizeDelta = {300, 50};
        Text* t = o->AddComponent<Text>();
        t->text = "Garage";
        t->fontSize = 24;
        t->fontStyle = style;
        EXPECT_TRUE(t->GetFont().IsBuiltin());
        EXPECT_GT(t->PreferredWidth(), 20.f);
    }
    for (int i = 0; i < 3; ++i)
        engine.Step(1.f / 60);
    // "Garage" has six letters and there are two labels, which makes at least twelve quads.
    EXPECT_GE(QuadCount(ui.Overlay()), 12u) << "the built-in font still shows the texts";
    // Two missing styles, several measurements and three frames must still add up to a single
    // error line.
    EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 1u) << capture.ErrorText();
    EXPECT_EQ(capture.Count(Log::Channel::Error, "fonts-dejavu-core"), 1);
}

TEST(TextFonts, DamagedFontFilesAreRefusedNotRead) {
    namespace fs = std::filesystem;
    std::ifstream real(std::string(FontLibrary::DefaultDirectory) + "/" + FontLibrary::RegularFile,
                       std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    // Stops here if the real font could not be read, since "cut off" needs more than 20000 bytes
    // to be a truncated font.
    ASSERT_GT(bytes.size(), 20000u);
    // Each case puts its content, or a folder if the flag is set, under the regular font's file
    // name. The bold file is never made, so both styles have to fall back.
    struct {
        const char* what;
        std::string content;
        bool folder = false;
    } cases[] = {{"cut off", bytes.substr(0, 20000)},
                 {"not a font", std::string(5000, 'x')},
                 {"empty", ""},
                 {"a folder", "", true}};
    fs::path dir = fs::path(::testing::TempDir()) / "pr_fonts_damaged";
    for (auto& c : cases) {
        fs::create_directories(dir);
        if (c.folder)
            fs::create_directories(dir / FontLibrary::RegularFile);
        else
            std::ofstream(dir / FontLibrary::RegularFile, std::ios::binary) << c.content;
        // A capture for each case, in place before the library is made, so the count of one
        // belongs to this case alone.
        Log::Capture capture;
        FontLibrary fonts(dir.string());
        EXPECT_TRUE(fonts.Get(FontLibrary::Style::Normal).IsBuiltin()) << c.what;
        EXPECT_TRUE(fonts.Get(FontLibrary::Style::Bold).IsBuiltin()) << c.what << ": no bold file either";
        EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 1u) << c.what << ": " << capture.ErrorText();
        // Clears the name so that the next case can put something else there.
        fs::remove_all(dir);
    }
}

} // namespace
