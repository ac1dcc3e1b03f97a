/*
 * Stores the pixels and raises the version on each accepted change, so that a copy made under the
 * same id can be recognised as out of date.
 */
#include "platform/render/Texture.h"

#include "platform/log/Log.h"

#include <atomic>

// Unique in the process, whichever engine or thread makes the texture (caches key by id).
static std::atomic<uint64_t> nextTextureId{1};

// Sizes below 1 become 1. The pixel count reads width, height and format, so those members must
// stay declared before pixels: 2x3 in Rgba8 gives 24 bytes.
Texture::Texture(int w, int h, std::string n, TextureFormat f)
    : width(w > 0 ? w : 1), height(h > 0 ? h : 1), name(std::move(n)), format(f),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel()),
             255),
      id(nextTextureId++) {}

bool Texture::SetPixels(int w, int h, std::vector<uint8_t> bytes) {
    // The match must be exact: 4x4 takes 64 bytes as Rgba8 but 16 as Alpha8. On refusal the old
    // picture and version stay.
    if (w <= 0 || h <= 0 ||
        bytes.size() !=
            static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(BytesPerPixel())) {
        Log::Error("texture '", name, "': ", bytes.size(), " bytes do not make a ", w, "x", h,
                   format == TextureFormat::Alpha8 ? " coverage picture" : " RGBA picture");
        return false;
    }
    width = w;
    height = h;
    pixels = std::move(bytes);
    ++version;
    return true;
}

void Texture::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Pixels lie row by row: at width 10, (3, 2) is pixel 23, which starts at byte 92 in Rgba8.
    size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    if (format == TextureFormat::Alpha8) {
        pixels[at] = a;
    } else {
        size_t i = at * 4;
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    ++version;
}

std::shared_ptr<Texture> Texture::White() {
    // Coverage only, like the glyph atlases: the overlay then draws with one texture format.
    static auto white = std::make_shared<Texture>(1, 1, "white", TextureFormat::Alpha8);
    return white;
}
