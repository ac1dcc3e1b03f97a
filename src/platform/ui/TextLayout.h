#pragma once
// Breaks a UTF-8 text into lines and places its glyphs in a rectangle. Work is done in the
// pixels of the screen (so pictures come from an atlas of the size they are drawn at) and the
// result is handed back in layout space. Measuring draws nothing.

#include "platform/engine/MathTypes.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAnchor.h"

#include <memory>
#include <string_view>
#include <vector>

struct PlacedGlyph {
    Vector2 lo, hi; // layout space, y up
    Vector2 uvTopLeft, uvBottomRight;
};

class TextLayout {
public:
    struct Settings {
        int pixelSize = 14;      // em size on screen
        float unitsPerPixel = 1; // layout units per screen pixel (1 / canvas scale)
        bool wrap = true;
        float lineSpacing = 1;
        TextAnchor alignment = TextAnchor::UpperLeft;
        Vector2 rectMin{0.f}, rectMax{0.f};
        bool operator==(const Settings&) const = default;
    };

    // Lays out `text` and places its glyphs.
    void Build(std::string_view text, Font& font, const Settings& settings);
    // Lines only: the widest line and the block's height, in layout units.
    Vector2 Measure(std::string_view text, Font& font, const Settings& settings);

    const std::vector<PlacedGlyph>& Glyphs() const { return glyphs; }
    // The atlas texture the glyphs' coordinates refer to.
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    int LineCount() const { return static_cast<int>(lines.size()); }

private:
    struct Line {
        size_t begin, end;
        float width; // pixels
    };
    void Decode(std::string_view text);
    void BreakLines(Font& font, float pixelSize, float maxWidth, bool wrap);
    // The pen advance of character i, with the kerning after its left neighbour on the line.
    float Advance(Font& font, float pixelSize, size_t lineBegin, size_t i);

    std::vector<uint32_t> codepoints;
    std::vector<Line> lines;
    std::vector<PlacedGlyph> glyphs;
    std::shared_ptr<Texture> texture;
};
