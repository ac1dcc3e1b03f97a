#pragma once
// The glyphs of one typeface at one pixel size, packed in rows into one Alpha8 texture (the
// coverage, drawn as white with that alpha). Glyphs are added as texts first use them. When the texture is
// full a taller copy replaces it, so quads already handed to the overlay keep their texture. Pen advances are
// not here: Font gives them without drawing anything.

#include "platform/render/Texture.h"
#include "platform/ui/GlyphRasterizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct Glyph {
    int offsetX = 0, offsetY = 0; // from the pen on the baseline, y down
    int width = 0, height = 0;
    int atlasX = 0, atlasY = 0; // in the texture, pixels
};

class GlyphAtlas {
public:
    GlyphAtlas(const GlyphRasterizer& rasterizer, int pixelSize, std::string name);

    // The picture of a character; a character the typeface lacks shows as '?'.
    const Glyph& Get(uint32_t codepoint);
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    const FontMetrics& Metrics() const { return metrics; }
    int PixelSize() const { return pixelSize; }

    static constexpr int MaxTextureSize = 4096;

private:
    bool Add(uint32_t codepoint, Glyph& out);
    bool Reserve(int width, int height, int& x, int& y);

    const GlyphRasterizer& rasterizer;
    int pixelSize;
    std::string name;
    FontMetrics metrics;
    std::shared_ptr<Texture> texture;
    std::unordered_map<uint32_t, Glyph> glyphs;
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    GlyphBitmap scratch;
    bool fullReported = false;
};
