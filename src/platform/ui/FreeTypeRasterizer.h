#pragma once
// Glyphs of a font file, through FreeType (kept inside the .cpp). FreeType checks what it reads;
// on top of that a font is only taken when every printable ASCII character in it can be read
// and has an outline, so a damaged file falls back to another font instead of drawing holes. A
// character that still fails later draws as '?' (one error line per font).

#include "platform/ui/GlyphRasterizer.h"

#include <memory>
#include <string>
#include <vector>

class FreeTypeRasterizer : public GlyphRasterizer {
public:
    // Maps the file read-only. None, with the reason (naming the file) in `error`, when the file
    // cannot be read or is not a usable font.
    static std::unique_ptr<FreeTypeRasterizer> Load(const std::string& path, std::string& error);
    // The same for a font already in memory; `name` stands for it in errors.
    static std::unique_ptr<FreeTypeRasterizer> FromMemory(std::vector<unsigned char> bytes,
                                                          const std::string& name, std::string& error);
    ~FreeTypeRasterizer() override;

    FontMetrics Metrics(float pixelSize) const override;
    float Advance(uint32_t codepoint, float pixelSize) const override;
    // False also when the character's outline cannot be read or drawn.
    bool Render(uint32_t codepoint, float pixelSize, GlyphBitmap& out) const override;
    float Kerning(uint32_t left, uint32_t right, float pixelSize) const override;

private:
    struct Face;
    explicit FreeTypeRasterizer(std::unique_ptr<Face> face);
    static std::unique_ptr<FreeTypeRasterizer> Open(std::unique_ptr<Face> face, std::string& error);
    void GlyphFailed(uint32_t codepoint, const char* why) const;

    std::unique_ptr<Face> face;
};
