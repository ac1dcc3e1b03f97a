/*
 * Measures characters and hands out atlases for one rasterizer, which the font owns. Measurements
 * are taken once at size 1 and multiplied by the wanted size afterwards. The atlases hold
 * references to the rasterizer, so they must be destroyed first, which their later place in the
 * class ensures.
 */
#include "platform/ui/Font.h"

#include <algorithm>

Font::Font(std::unique_ptr<GlyphRasterizer> r, std::string n, bool b)
    : rasterizer(std::move(r)), name(std::move(n)), builtin(b), unitMetrics(rasterizer->Metrics(1.f)) {}

float Font::Advance(uint32_t codepoint, float pixelSize) {
    auto it = unitAdvances.find(codepoint);
    if (it == unitAdvances.end()) {
        float a = rasterizer->Advance(codepoint, 1.f);
        // Negative means the character is missing; if '?' is missing too, the width becomes 0 so
        // the pen never moves backwards.
        if (a < 0) a = std::max(0.f, rasterizer->Advance('?', 1.f));
        it = unitAdvances.emplace(codepoint, a).first;
    }
    return it->second * pixelSize;
}

float Font::Kerning(uint32_t left, uint32_t right, float pixelSize) const {
    // Kerning scales with the size; looking a pair up in the font is slow, so each pair is
    // asked once, at one pixel per em.
    uint64_t pair = (static_cast<uint64_t>(left) << 32) | right;
    auto it = unitKerning.find(pair);
    if (it == unitKerning.end()) it = unitKerning.emplace(pair, rasterizer->Kerning(left, right, 1.f)).first;
    return it->second * pixelSize;
}

FontMetrics Font::Metrics(float pixelSize) const {
    return {unitMetrics.ascent * pixelSize, unitMetrics.descent * pixelSize,
            unitMetrics.lineHeight * pixelSize};
}

GlyphAtlas& Font::AtlasFor(int pixelSize) {
    // Sizes 128 and 200 both end up at the atlas keyed 128.
    int size = std::clamp(pixelSize, 1, MaxAtlasPixelSize);
    auto& slot = atlases[size];
    if (!slot)
        slot = std::make_unique<GlyphAtlas>(*rasterizer, size, name + " " + std::to_string(size) + "px");
    return *slot;
}
