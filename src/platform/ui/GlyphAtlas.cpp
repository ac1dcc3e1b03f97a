/*
 * Draws each character once and packs its coverage into a shared texture, row by row from the top.
 * Get looks in the cache first; on a miss, Add renders into the scratch bitmap, Reserve finds room
 * and the pixels are copied in. Reserve may replace the texture, so callers should fetch
 * GetTexture after Get. Growth only adds rows below, so pixel positions already handed out stay
 * valid.
 */
#include "platform/ui/GlyphAtlas.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

GlyphAtlas::GlyphAtlas(const GlyphRasterizer& r, int size, std::string n)
    : rasterizer(r), pixelSize(size), name(std::move(n)), metrics(r.Metrics(static_cast<float>(size))) {
    // Sixteen glyphs wide and one row tall to begin with (a HUD uses few characters at its
    // biggest sizes); it grows taller as characters are added.
    int side = 128;
    // Size 20 needs 320 pixels and gets 512; from size 33 up the width is 1024, where it stops.
    while (side < 1024 && side < size * 16)
        side *= 2;
    int rowHeight = static_cast<int>(std::ceil(metrics.lineHeight)) + 2;
    int height = 32;
    while (height < rowHeight && height < side)
        height *= 2;
    texture = std::make_shared<Texture>(side, height, name, TextureFormat::Alpha8);
    std::vector<uint8_t>& px = texture->MutablePixels();
    std::fill(px.begin(), px.end(), uint8_t{0});
    texture->MarkChanged();
}

const Glyph& GlyphAtlas::Get(uint32_t codepoint) {
    if (auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
    Glyph g;
    if (!Add(codepoint, g)) {
        if (codepoint != '?') {
            // The '?' glyph is stored under this character as well, so the failed render is not
            // repeated. If '?' itself fails, the empty glyph is stored instead, which ends the
            // recursion.
            Glyph question = Get('?');
            return glyphs.emplace(codepoint, question).first->second;
        }
    }
    return glyphs.emplace(codepoint, g).first->second;
}

bool GlyphAtlas::Add(uint32_t codepoint, Glyph& out) {
    if (!rasterizer.Render(codepoint, static_cast<float>(pixelSize), scratch)) return false;
    out.offsetX = scratch.offsetX;
    out.offsetY = scratch.offsetY;
    if (scratch.width <= 0 || scratch.height <= 0) return true; // a space
    int x = 0, y = 0;
    if (!Reserve(scratch.width, scratch.height, x, y)) return true; // drawn as nothing (logged)
    // The size is filled in only once room is found, so a glyph without room keeps width and
    // height 0.
    out.width = scratch.width;
    out.height = scratch.height;
    out.atlasX = x;
    out.atlasY = y;
    // The pixels must be taken after Reserve, since they may now belong to a new texture.
    std::vector<uint8_t>& px = texture->MutablePixels();
    const uint8_t* from = scratch.coverage.data();
    for (int row = 0; row < scratch.height; ++row, from += scratch.width)
        std::copy_n(from, scratch.width,
                    px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + row) *
                                                                 static_cast<size_t>(texture->Width()) +
                                                             static_cast<size_t>(x)));
    texture->MarkChanged();
    return true;
}

bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    int side = texture->Width();
    // One empty pixel is kept on either side, so a glyph can be at most the width minus 2.
    if (w + 2 > side) {
        if (!fullReported)
            Log::Error("font atlas '", name, "': a glyph of ", w, " pixels is wider than the atlas");
        fullReported = true;
        return false;
    }
    if (shelfX + w + 1 > side) { // next row
        // The new row starts one pixel below the tallest glyph of the last: a row at 1 with height
        // 20 is followed by one at 22.
        shelfY += shelfHeight + 1;
        shelfX = 1;
        shelfHeight = 0;
    }
    // Doubling repeats until the row fits, as a tall glyph may need more than one step.
    while (shelfY + h + 1 > texture->Height()) {
        int height = texture->Height() * 2;
        if (height > MaxTextureSize) {
            if (!fullReported) Log::Error("font atlas '", name, "' is full; some characters are not drawn");
            fullReported = true;
            return false;
        }
        // A taller copy: what is already in the overlay keeps the old texture.
        // Rows are as wide as before, so the old picture is the top of the new one.
        std::vector<uint8_t> grown(static_cast<size_t>(side) * static_cast<size_t>(height), 0);
        std::copy(texture->Pixels().begin(), texture->Pixels().end(), grown.begin());
        auto taller = std::make_shared<Texture>(side, height, name, TextureFormat::Alpha8);
        taller->SetPixels(side, height, std::move(grown));
        texture = std::move(taller);
    }
    x = shelfX;
    y = shelfY;
    shelfX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}
