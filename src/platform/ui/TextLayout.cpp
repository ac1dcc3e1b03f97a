/*
 * Turns UTF-8 text into codepoints, splits those into lines and, for Build, places one textured
 * quad per visible glyph. Decode fills codepoints, BreakLines turns them into index ranges with
 * pixel widths, and Measure and Build both start from these two steps, so a measured text breaks
 * the same way when it is built. The three vectors are reused scratch state: each call overwrites
 * the lines of the one before, while Measure leaves the glyphs and texture alone. Widths stay in
 * screen pixels until the last step multiplies by unitsPerPixel.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint32_t Replacement = 0xFFFD;
}

void TextLayout::Decode(std::string_view s) {
    codepoints.clear();
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of continuation bytes, and -1 marks a byte that
        // cannot start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= s.size();
        if (extra < 0 || truncated) {
            codepoints.push_back(Replacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. C3
        // A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? b : (b & (0x3Fu >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            codepoints.push_back(Replacement);
            // Only the lead byte is skipped, so a valid character starting inside the broken
            // sequence is still found.
            ++i;
            continue;
        }
        // Dropping carriage returns makes CR LF count as one line break.
        if (cp != '\r') codepoints.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

float TextLayout::Advance(Font& font, float pixelSize, size_t lineBegin, size_t i) {
    float a = font.Advance(codepoints[i], pixelSize);
    if (i > lineBegin) a += font.Kerning(codepoints[i - 1], codepoints[i], pixelSize);
    return a;
}

void TextLayout::BreakLines(Font& font, float pixelSize, float maxWidth, bool wrap) {
    lines.clear();
    size_t begin = 0;
    float x = 0;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    for (size_t i = 0; i < codepoints.size(); ++i) {
        uint32_t cp = codepoints[i];
        if (cp == '\n') {
            lines.push_back({begin, i, x});
            begin = i + 1;
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float advance = Advance(font, pixelSize, begin, i);
        // Spaces never start a new line, so they may hang over the edge, and i > begin leaves at
        // least one character on each wrapped line however narrow the rectangle is. The small
        // tolerance absorbs rounding when the rectangle is exactly as wide as the text.
        if (wrap && cp != ' ' && i > begin && x + advance > maxWidth + 0.01f) {
            if (lastSpace != SIZE_MAX) {
                // Break at the last space; the space itself is dropped.
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
            } else {
                // One word wider than the rectangle: break inside it.
                lines.push_back({begin, i, x});
                begin = i;
            }
            x = 0;
            // The characters carried over are measured again from the new line start, because the
            // first one no longer has kerning. With 10-pixel characters and a limit of 45, "aa bb"
            // breaks at i = 4: the first line is {0, 2, 20} and x restarts at 10.
            for (size_t k = begin; k < i; ++k)
                x += Advance(font, pixelSize, begin, k);
            lastSpace = SIZE_MAX;
            advance = Advance(font, pixelSize, begin, i);
        }
        if (cp == ' ') {
            lastSpace = i;
            // Taken before the space's own advance is added, so a line broken here does not count
            // it.
            widthAtSpace = x;
        }
        x += advance;
    }
    // The last line is added even when empty, so empty text has one line and a trailing newline
    // adds another.
    lines.push_back({begin, codepoints.size(), x});
}

Vector2 TextLayout::Measure(std::string_view text, Font& font, const Settings& s) {
    Decode(text);
    auto px = static_cast<float>(std::max(1, s.pixelSize));
    float upp = s.unitsPerPixel > 0 ? s.unitsPerPixel : 1.f;
    BreakLines(font, px, (s.rectMax.x - s.rectMin.x) / upp, s.wrap);
    float widest = 0;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    float lineHeight = font.Metrics(px).lineHeight * s.lineSpacing;
    return Vector2(widest, lineHeight * static_cast<float>(lines.size())) * upp;
}

void TextLayout::Build(std::string_view text, Font& font, const Settings& s) {
    glyphs.clear();
    Decode(text);
    int pixelSize = std::max(1, s.pixelSize);
    auto px = static_cast<float>(pixelSize);
    GlyphAtlas& atlas = font.AtlasFor(pixelSize);
    float ratio = px / static_cast<float>(atlas.PixelSize()); // above the largest atlas, pictures are scaled
    float upp = s.unitsPerPixel > 0 ? s.unitsPerPixel : 1.f;
    Vector2 rect = (s.rectMax - s.rectMin) / upp; // pixels
    BreakLines(font, px, rect.x, s.wrap);

    FontMetrics m = font.Metrics(px);
    float lineHeight = m.lineHeight * s.lineSpacing;
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Relies on the enum's order of three per row: MiddleRight is 5, giving row 1 and column 2.
    int row = static_cast<int>(s.alignment) / 3, column = static_cast<int>(s.alignment) % 3;
    float top = row == 0 ? 0.f : row == 1 ? (rect.y - blockHeight) * 0.5f : rect.y - blockHeight;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float left = column == 0 ? 0.f : column == 1 ? (rect.x - line.width) * 0.5f : rect.x - line.width;
        // Lines start on whole pixels, but the pen keeps its fractions afterwards and only each
        // picture's position is rounded, so rounding errors do not add up along the line.
        float penX = std::round(left);
        float baseline = std::round(top + lineHeight * static_cast<float>(li) + m.ascent);
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) penX += font.Kerning(codepoints[i - 1], codepoints[i], px);
            const Glyph& g = atlas.Get(codepoints[i]);
            if (g.width > 0 && g.height > 0) {
                float x0 = std::round(penX) + static_cast<float>(g.offsetX) * ratio;
                float y0 = baseline + static_cast<float>(g.offsetY) * ratio;
                float x1 = x0 + static_cast<float>(g.width) * ratio;
                float y1 = y0 + static_cast<float>(g.height) * ratio;
                PlacedGlyph p;
                // Pixel y runs down from the rectangle's top and layout y runs up, so the
                // picture's bottom y1 becomes lo. With rectMax.y = 100 and upp = 0.5, y0 = 4 and
                // y1 = 20 give 98 and 90.
                p.lo = {s.rectMin.x + x0 * upp, s.rectMax.y - y1 * upp};
                p.hi = {s.rectMin.x + x1 * upp, s.rectMax.y - y0 * upp};
                p.uvTopLeft = {static_cast<float>(g.atlasX), static_cast<float>(g.atlasY)};
                p.uvBottomRight = {static_cast<float>(g.atlasX + g.width),
                                   static_cast<float>(g.atlasY + g.height)};
                glyphs.push_back(p);
            }
            penX += font.Advance(codepoints[i], px);
        }
    }
    // Pictures may have grown the atlas; its coordinates are final only now.
    texture = atlas.GetTexture();
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    for (PlacedGlyph& p : glyphs) {
        p.uvTopLeft /= Vector2(tw, th);
        p.uvBottomRight /= Vector2(tw, th);
    }
}
