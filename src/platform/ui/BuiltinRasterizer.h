#pragma once
// A plain stroke font built into the game (stb_easy_font's shapes, printable ASCII), so that
// texts still show when no font file can be read. Other characters draw as '?'.

#include "platform/ui/GlyphRasterizer.h"

class BuiltinRasterizer : public GlyphRasterizer {
public:
    FontMetrics Metrics(float pixelSize) const override;
    float Advance(uint32_t codepoint, float pixelSize) const override;
    bool Render(uint32_t codepoint, float pixelSize, GlyphBitmap& out) const override;
    float Kerning(uint32_t, uint32_t, float) const override { return 0; }
};
