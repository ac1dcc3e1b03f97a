#include "platform/ui/FreeTypeRasterizer.h"

#include "platform/log/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// FreeType's own words for its error codes (its error strings are not compiled into Debian's
// library, so the list comes from its header).
const char* ErrorText(FT_Error code) {
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (code) {
#define FT_ERRORDEF(e, v, s)                                                                                 \
    case v:                                                                                                  \
        return s;
#define FT_ERROR_END_LIST }
#include <freetype/fterrors.h>
    return "unknown error";
}

std::string CharacterName(uint32_t codepoint) {
    char text[16];
    if (codepoint > 32 && codepoint < 127)
        std::snprintf(text, sizeof(text), "'%c'", static_cast<char>(codepoint));
    else
        std::snprintf(text, sizeof(text), "U+%04X", static_cast<unsigned>(codepoint));
    return text;
}

// No letter is many times the em; an outline that is comes from a damaged file, and drawing it
// would only cost time and memory.
constexpr float MaxGlyphEms = 8;

} // namespace

// The font file is mapped read-only rather than read in: only the tables and the outlines of
// the characters drawn are ever paged in, and the pages are shared with every other program
// using the font. (Packages replace font files by renaming, so a mapped file never shrinks.)
// FreeType reads the mapping in place, so it lives as long as the face.
struct FreeTypeRasterizer::Face {
    std::string name; // the path, in errors
    void* mapping = nullptr;
    size_t mappedSize = 0;
    std::vector<unsigned char> bytes; // a font handed over in memory
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float unitScale = 0;      // pixels per font unit at one pixel per em
    float sizeSet = 0;        // the pixel size FreeType is set to
    bool glyphFailed = false; // reported once

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        if (mapping) munmap(mapping, mappedSize);
    }
    const unsigned char* Data() const {
        return mapping ? static_cast<const unsigned char*>(mapping) : bytes.data();
    }
    size_t Size() const { return mapping ? mappedSize : bytes.size(); }
};

FreeTypeRasterizer::FreeTypeRasterizer(std::unique_ptr<Face> f) : face(std::move(f)) {}
FreeTypeRasterizer::~FreeTypeRasterizer() = default;

std::unique_ptr<FreeTypeRasterizer> FreeTypeRasterizer::Load(const std::string& path, std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->name = path;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (m == MAP_FAILED) {
            error = "cannot map " + path + ": " + std::strerror(errno);
            close(fd);
            return nullptr;
        }
        face->mapping = m;
        face->mappedSize = static_cast<size_t>(st.st_size);
    }
    close(fd);
    return Open(std::move(face), error);
}

std::unique_ptr<FreeTypeRasterizer> FreeTypeRasterizer::FromMemory(std::vector<unsigned char> bytes,
                                                                   const std::string& name,
                                                                   std::string& error) {
    auto face = std::make_unique<Face>();
    face->name = name;
    face->bytes = std::move(bytes);
    return Open(std::move(face), error);
}

std::unique_ptr<FreeTypeRasterizer> FreeTypeRasterizer::Open(std::unique_ptr<Face> f, std::string& error) {
    if (f->Size() == 0) {
        error = f->name + " is not a font (it is empty or not a file)";
        return nullptr;
    }
    if (FT_Error e = FT_Init_FreeType(&f->library)) {
        f->library = nullptr;
        error = std::string("FreeType cannot start (") + ErrorText(e) + ") to read " + f->name;
        return nullptr;
    }
    if (FT_Error e =
            FT_New_Memory_Face(f->library, f->Data(), static_cast<FT_Long>(f->Size()), 0, &f->face)) {
        f->face = nullptr;
        error = f->name + " is not a font FreeType can read (" + ErrorText(e) + ")";
        return nullptr;
    }
    FT_Face face = f->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        error = f->name + " is not an outline font";
        return nullptr;
    }
    // The characters of every text: each must be there, readable and drawn by an outline.
    for (uint32_t c = 33; c < 127; ++c) {
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (glyph == 0) {
            error = f->name + " lacks the character " + CharacterName(c);
            return nullptr;
        }
        if (FT_Error e = FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE)) {
            error = f->name + " is damaged: the character " + CharacterName(c) + " cannot be read (" +
                    ErrorText(e) + ")";
            return nullptr;
        }
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0) {
            error = f->name + " is damaged: the character " + CharacterName(c) + " has no outline";
            return nullptr;
        }
    }
    f->unitScale = 1.f / static_cast<float>(face->units_per_EM);
    return std::unique_ptr<FreeTypeRasterizer>(new FreeTypeRasterizer(std::move(f)));
}

void FreeTypeRasterizer::GlyphFailed(uint32_t codepoint, const char* why) const {
    if (face->glyphFailed) return;
    face->glyphFailed = true;
    Log::Error("font: ", face->name, ": the character ", CharacterName(codepoint), " cannot be drawn (", why,
               "); it shows as '?' (other such characters are not reported)");
}

FontMetrics FreeTypeRasterizer::Metrics(float pixelSize) const {
    float s = face->unitScale * pixelSize;
    FT_Face f = face->face;
    return {static_cast<float>(f->ascender) * s, static_cast<float>(-f->descender) * s,
            static_cast<float>(f->height) * s};
}

float FreeTypeRasterizer::Advance(uint32_t codepoint, float pixelSize) const {
    FT_UInt glyph = FT_Get_Char_Index(face->face, codepoint);
    if (glyph == 0 && codepoint != 0) return -1;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return -1;
    return static_cast<float>(advance) * face->unitScale * pixelSize;
}

bool FreeTypeRasterizer::Render(uint32_t codepoint, float pixelSize, GlyphBitmap& out) const {
    FT_Face f = face->face;
    FT_UInt glyph = FT_Get_Char_Index(f, codepoint);
    if (glyph == 0 && codepoint != 0) return false;
    if (face->sizeSet != pixelSize) {
        auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.f));
        if (FT_Error e = FT_Set_Char_Size(f, 0, size, 72, 72)) {
            GlyphFailed(codepoint, ErrorText(e));
            return false;
        }
        face->sizeSet = pixelSize;
    }
    // No hinting: shapes and advances scale linearly with the size, as Font measures them.
    if (FT_Error e = FT_Load_Glyph(f, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
        GlyphFailed(codepoint, ErrorText(e));
        return false;
    }
    FT_GlyphSlot slot = f->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        GlyphFailed(codepoint, "not an outline");
        return false;
    }
    FT_BBox box{};
    FT_Outline_Get_CBox(&slot->outline, &box);
    float limit = MaxGlyphEms * pixelSize * 64.f;
    if (static_cast<float>(box.xMax - box.xMin) > limit || static_cast<float>(box.yMax - box.yMin) > limit) {
        GlyphFailed(codepoint, "an outline far larger than the letters");
        return false;
    }
    if (FT_Error e = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) {
        GlyphFailed(codepoint, ErrorText(e));
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    // A space, or an outline with no area (then FreeType may give rows but no columns or pixels).
    bool blank = bitmap.width == 0 || bitmap.rows == 0 || bitmap.buffer == nullptr;
    if (!blank && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        GlyphFailed(codepoint, "not a grey bitmap");
        return false;
    }
    out.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.f;
    out.offsetX = slot->bitmap_left;
    out.offsetY = -slot->bitmap_top;
    out.width = blank ? 0 : static_cast<int>(bitmap.width);
    out.height = blank ? 0 : static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // A positive pitch stores the top row first, a negative one the bottom row.
    size_t stride = static_cast<size_t>(std::abs(bitmap.pitch));
    for (int row = 0; row < out.height; ++row) {
        size_t from = static_cast<size_t>(bitmap.pitch >= 0 ? row : out.height - 1 - row) * stride;
        std::memcpy(out.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(out.width),
                    bitmap.buffer + from, static_cast<size_t>(out.width));
    }
    return true;
}

float FreeTypeRasterizer::Kerning(uint32_t left, uint32_t right, float pixelSize) const {
    FT_Face f = face->face;
    if (!FT_HAS_KERNING(f)) return 0;
    FT_UInt l = FT_Get_Char_Index(f, left), r = FT_Get_Char_Index(f, right);
    FT_Vector kern{};
    if (l == 0 || r == 0 || FT_Get_Kerning(f, l, r, FT_KERNING_UNSCALED, &kern) != 0) return 0;
    return static_cast<float>(kern.x) * face->unitScale * pixelSize;
}
