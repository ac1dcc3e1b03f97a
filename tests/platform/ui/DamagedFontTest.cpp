// Damaged copies of the real DejaVu files, made here byte by byte: each is loaded by the game's
// font library and texts are drawn with it. None may crash (the debug build runs this under
// AddressSanitizer); a file that cannot be used is named in one error line and the texts fall
// back to another font.

#include "OverlayProbe.h"
#include "UiFixture.h"

#include "platform/log/Log.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U16(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b.at(at))) << 8) | uint8_t(b.at(at + 1));
}
uint32_t U32(const std::string& b, size_t at) {
    return (U16(b, at) << 16) | U16(b, at + 2);
}
void PutU32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.at(at + static_cast<size_t>(i)) = static_cast<char>(v >> (24 - 8 * i));
}

// Where the table directory's record of `tag` starts.
size_t TableRecord(const std::string& font, const char* tag) {
    for (size_t i = 0, n = U16(font, 4); i < n; ++i)
        if (font.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
}
size_t TableOffset(const std::string& font, const char* tag) {
    return U32(font, TableRecord(font, tag) + 8);
}

// The glyph a character is drawn with, from the font's Unicode character map (format 4).
uint32_t GlyphOf(const std::string& font, uint32_t c) {
    size_t cmap = TableOffset(font, "cmap");
    for (size_t i = 0, n = U16(font, cmap + 2); i < n; ++i) {
        size_t record = cmap + 4 + 8 * i;
        size_t sub = cmap + U32(font, record + 4);
        if (U16(font, record) != 3 || U16(font, record + 2) != 1 || U16(font, sub) != 4) continue;
        size_t segments = U16(font, sub + 6) / 2;
        size_t ends = sub + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
               ranges = deltas + 2 * segments;
        for (size_t s = 0; s < segments; ++s) {
            if (c > U16(font, ends + 2 * s)) continue;
            uint32_t start = U16(font, starts + 2 * s), delta = U16(font, deltas + 2 * s);
            if (c < start) return 0;
            uint32_t range = U16(font, ranges + 2 * s);
            if (range == 0) return (c + delta) & 0xFFFF;
            uint32_t g = U16(font, ranges + 2 * s + range + 2 * (c - start));
            return g ? (g + delta) & 0xFFFF : 0;
        }
    }
    ADD_FAILURE() << "no Unicode character map";
    return 0;
}

// Where a glyph's entry in the `loca` table is (DejaVu's entries are 32-bit offsets).
size_t LocaEntry(const std::string& font, uint32_t glyph) {
    EXPECT_EQ(U16(font, TableOffset(font, "head") + 50), 1u) << "long loca entries";
    return TableOffset(font, "loca") + 4 * glyph;
}

std::string RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::string out(count, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

struct Drawn {
    bool normalBuiltin = false, boldBuiltin = false;
    std::string boldFont;
    size_t quads = 0;
    std::vector<std::string> errors;
};

// Texts of both weights, drawn for a few frames with the fonts in `dir`.
Drawn DrawTexts(const fs::path& dir, const std::string& text) {
    Log::Capture capture;
    Engine engine;
    engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
    UiSystem& ui = engine.System<UiSystem>();
    ui.Fonts().SetDirectory(dir.string());
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Drawn drawn;
    for (auto style : {Text::FontStyle::Normal, Text::FontStyle::Bold}) {
        for (int size : {14, 40, 200}) {
            GameObject* o = GameObject::Create("label", &canvas->transform);
            o->AddComponent<RectTransform>()->sizeDelta = {1200, 240};
            Text* t = o->AddComponent<Text>();
            t->text = text;
            t->fontSize = size;
            t->fontStyle = style;
            Font& font = t->GetFont();
            if (style == Text::FontStyle::Normal) drawn.normalBuiltin = font.IsBuiltin();
            if (style == Text::FontStyle::Bold) {
                drawn.boldBuiltin = font.IsBuiltin();
                drawn.boldFont = font.Name();
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        engine.Step(1.f / 60);
    drawn.quads = QuadCount(ui.Overlay());
    drawn.errors = capture.Lines(Log::Channel::Error);
    return drawn;
}

struct DamagedFonts : ::testing::Test {
    fs::path real = FontLibrary::DefaultDirectory;
    std::string regular = ReadFile(real / FontLibrary::RegularFile);
    std::string bold = ReadFile(real / FontLibrary::BoldFile);
    // One folder per test: ctest runs them side by side.
    fs::path dir =
        fs::path(::testing::TempDir()) /
        (std::string("pr_fonts_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        ASSERT_GT(regular.size(), 100000u);
        ASSERT_GT(bold.size(), 100000u);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const char* file, const std::string& bytes) {
        std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(DamagedFonts, AFileThatCannotBeUsedIsNamedOnceAndTextsFallBack) {
    using Damage = std::function<std::string(std::string)>;
    struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"cut to a third", [](std::string f) { return f.substr(0, f.size() / 3); }},
        {"random bytes", [](std::string f) { return RandomBytes(60000, 1); }},
        {"a real table directory over random bytes",
         [](std::string f) {
             size_t directory = 12 + 16 * U16(f, 4);
             return f.substr(0, directory) + RandomBytes(f.size() - directory, 2);
         }},
        {"a bad loca entry (one byte)",
         [](std::string f) {
             f.at(LocaEntry(f, GlyphOf(f, 'A'))) = 0x7f;
             return f;
         }},
        {"a glyf table offset past the end",
         [](std::string f) {
             PutU32(f, TableRecord(f, "glyf") + 8, static_cast<uint32_t>(f.size() + 1000));
             return f;
         }},
        {"random bytes over the outlines",
         [](std::string f) {
             size_t glyf = TableOffset(f, "glyf"), length = U32(f, TableRecord(f, "glyf") + 12);
             std::string noise = RandomBytes(length / 7 + 1, 3);
             for (size_t i = 0; i < length; i += 7)
                 f.at(glyf + i) = noise[i / 7];
             return f;
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files damaged: every text uses the built-in font.
        Write(FontLibrary::RegularFile, c.damage(regular));
        Write(FontLibrary::BoldFile, c.damage(bold));
        Drawn both = DrawTexts(dir, "Pedal Rush 120 km/h");
        EXPECT_TRUE(both.normalBuiltin);
        EXPECT_TRUE(both.boldBuiltin);
        EXPECT_GE(both.quads, 6u * 15u) << "every text still shows";
        ASSERT_EQ(both.errors.size(), 1u);
        EXPECT_NE(both.errors[0].find((dir / FontLibrary::RegularFile).string()), std::string::npos)
            << both.errors[0];
        EXPECT_NE(both.errors[0].find("built-in"), std::string::npos) << both.errors[0];

        // Only the bold file damaged: bold texts use the regular font.
        Write(FontLibrary::RegularFile, regular);
        Drawn boldOnly = DrawTexts(dir, "Pedal Rush 120 km/h");
        EXPECT_FALSE(boldOnly.normalBuiltin);
        EXPECT_FALSE(boldOnly.boldBuiltin);
        EXPECT_EQ(boldOnly.boldFont, FontLibrary::RegularFile);
        EXPECT_GE(boldOnly.quads, 6u * 15u);
        ASSERT_EQ(boldOnly.errors.size(), 1u);
        EXPECT_NE(boldOnly.errors[0].find((dir / FontLibrary::BoldFile).string()), std::string::npos)
            << boldOnly.errors[0];
        EXPECT_NE(boldOnly.errors[0].find("regular font"), std::string::npos) << boldOnly.errors[0];
    }
}

// A character outside the ones checked on loading whose outline cannot be read shows as '?';
// the font stays in use and the fault is named once.
TEST_F(DamagedFonts, ACharacterThatCannotBeReadShowsAsAQuestionMark) {
    std::string font = regular;
    uint32_t glyph = GlyphOf(font, 0xE9); // é
    ASSERT_NE(glyph, 0u);
    size_t outline = TableOffset(font, "glyf") + U32(font, LocaEntry(font, glyph));
    font.at(outline) = 0x7f; // claims thousands of contours the record does not hold
    font.at(outline + 1) = 0x7f;
    Write(FontLibrary::RegularFile, font);
    Write(FontLibrary::BoldFile, bold);

    Drawn drawn = DrawTexts(dir, "Caf\xC3\xA9 \xC3\xA9t\xC3\xA9");
    EXPECT_FALSE(drawn.normalBuiltin);
    EXPECT_GE(drawn.quads, 6u * 7u) << "é draws as a question mark";
    ASSERT_EQ(drawn.errors.size(), 1u);
    EXPECT_NE(drawn.errors[0].find((dir / FontLibrary::RegularFile).string()), std::string::npos)
        << drawn.errors[0];
    EXPECT_NE(drawn.errors[0].find("U+00E9"), std::string::npos) << drawn.errors[0];

    FontLibrary fonts(dir.string());
    GlyphAtlas& atlas = fonts.Get(FontLibrary::Style::Normal).AtlasFor(24);
    const Glyph& question = atlas.Get('?');
    const Glyph& damaged = atlas.Get(0xE9);
    EXPECT_GT(question.width, 0);
    EXPECT_EQ(damaged.atlasX, question.atlasX);
    EXPECT_EQ(damaged.atlasY, question.atlasY);
    EXPECT_EQ(damaged.width, question.width);
}

} // namespace
