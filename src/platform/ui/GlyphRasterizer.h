#pragma once
// Turns characters of one typeface into coverage bitmaps: a font file (FreeType), or the built-in
// stroke font used when no font file can be read.

#include <cstdint>
#include <vector>

struct FontMetrics {
    float ascent = 0;     // pixels above the baseline
    float descent = 0;    // pixels below it (positive)
    float lineHeight = 0; // baseline to baseline
};

struct GlyphBitmap {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0; // top-left of the bitmap from the pen on the baseline, y down
    float advance = 0;
    std::vector<uint8_t> coverage; // width * height, 0..255
};

class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;
    // `pixelSize` is the em size in pixels.
    virtual FontMetrics Metrics(float pixelSize) const = 0;
    // How far the pen moves after the character; negative when the typeface has no such
    // character.
    virtual float Advance(uint32_t codepoint, float pixelSize) const = 0;
    // False when the typeface has no such character.
    virtual bool Render(uint32_t codepoint, float pixelSize, GlyphBitmap& out) const = 0;
    virtual float Kerning(uint32_t left, uint32_t right, float pixelSize) const = 0;
};
