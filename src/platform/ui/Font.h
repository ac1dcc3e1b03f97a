#pragma once
// A typeface the interface draws with. Measuring needs no pictures: advances and line metrics
// grow linearly with the size (the rasterizer does no hinting), so they come straight from the
// rasterizer, cached per character. Pictures come from glyph atlases per pixel size, made on
// demand; sizes above MaxAtlasPixelSize reuse that atlas, scaled.

#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/GlyphRasterizer.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

class Font {
public:
    Font(std::unique_ptr<GlyphRasterizer> rasterizer, std::string name, bool builtin);

    // Pen advance of a character at `pixelSize` (a character the typeface lacks counts as '?').
    float Advance(uint32_t codepoint, float pixelSize);
    float Kerning(uint32_t left, uint32_t right, float pixelSize) const;
    FontMetrics Metrics(float pixelSize) const;
    // The atlas used for text of `pixelSize` pixels (clamped to 1..MaxAtlasPixelSize).
    GlyphAtlas& AtlasFor(int pixelSize);
    const std::string& Name() const { return name; }
    // The built-in stroke font, used when no font file could be read.
    bool IsBuiltin() const { return builtin; }

    static constexpr int MaxAtlasPixelSize = 128;

private:
    std::unique_ptr<GlyphRasterizer> rasterizer;
    std::string name;
    bool builtin;
    FontMetrics unitMetrics;
    std::unordered_map<uint32_t, float> unitAdvances;        // at one pixel per em
    mutable std::unordered_map<uint64_t, float> unitKerning; // pairs, at one pixel per em
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases;
};
