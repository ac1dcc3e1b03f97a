#pragma once
// A picture held in memory, as RGBA8 pixels or as coverage only (one byte a pixel, drawn as
// white with that alpha: glyphs and flat colour need no more). The GL backend uploads it on
// first use and again whenever its version changes; the null backend only keeps the pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class TextureFormat { Rgba8, Alpha8 };

class Texture {
public:
    // Filled with opaque white.
    Texture(int width, int height, std::string name = {}, TextureFormat format = TextureFormat::Rgba8);

    int Width() const { return width; }
    int Height() const { return height; }
    const std::string& Name() const { return name; }
    TextureFormat Format() const { return format; }
    int BytesPerPixel() const { return format == TextureFormat::Alpha8 ? 1 : 4; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    // Replaces all pixels (width * height * BytesPerPixel bytes); a wrong size is logged and
    // ignored.
    bool SetPixels(int width, int height, std::vector<uint8_t> bytes);
    // An Alpha8 texture keeps only `a`.
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Call after editing pixels in place through MutablePixels.
    std::vector<uint8_t>& MutablePixels() { return pixels; }
    void MarkChanged() { ++version; }
    uint64_t Version() const { return version; }
    uint64_t Id() const { return id; }
    bool filterLinear = true;

    // A one-pixel white picture (Alpha8), used for flat-coloured quads.
    static std::shared_ptr<Texture> White();

private:
    int width;
    int height;
    std::string name;
    TextureFormat format;
    std::vector<uint8_t> pixels;
    uint64_t version = 1;
    uint64_t id;
};
