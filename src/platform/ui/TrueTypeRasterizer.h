#pragma once
// Glyphs of a TrueType file, through stb_truetype (kept inside the .cpp).

#include "platform/ui/GlyphRasterizer.h"

#include <memory>
#include <string>

class TrueTypeRasterizer : public GlyphRasterizer {
public:
    // None, with the reason in `error`, when the file cannot be read or is not a font.
    static std::unique_ptr<TrueTypeRasterizer> Load(const std::string& path, std::string& error);
    ~TrueTypeRasterizer() override;

    FontMetrics Metrics(float pixelSize) const override;
    float Advance(uint32_t codepoint, float pixelSize) const override;
    bool Render(uint32_t codepoint, float pixelSize, GlyphBitmap& out) const override;
    float Kerning(uint32_t left, uint32_t right, float pixelSize) const override;

private:
    struct Face;
    explicit TrueTypeRasterizer(std::unique_ptr<Face> face);
    std::unique_ptr<Face> face;
};
