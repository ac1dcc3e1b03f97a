/*
 * Maps a font file into memory, checks its table directory and answers metric, advance, kerning
 * and bitmap queries through stb_truetype. Load is the only way to get an instance, and it returns
 * one only after the checks and the library's own set-up have passed, so the const queries can use
 * the face directly. The library keeps pointers into the mapping, which therefore lives as long as
 * the face.
 */
#include "platform/ui/TrueTypeRasterizer.h"

#include <stb/stb_truetype.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// TrueType numbers are big-endian. The caller must make sure four bytes are available at this
// position.
uint32_t ReadU32(const unsigned char* d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) |
           uint32_t(d[at + 3]);
}

// stb_truetype trusts the file's table directory; a cut-off or damaged file must not make it
// read past the end, so every table has to lie inside the data.
bool TablesInside(const unsigned char* d, size_t size) {
    if (size < 12) return false;
    size_t tables = (size_t(d[4]) << 8) | size_t(d[5]);
    // The directory is a 12-byte header followed by 16 bytes per table, and all of it must fit
    // before any entry is read.
    if (tables == 0 || 12 + 16 * tables > size) return false;
    for (size_t i = 0; i < tables; ++i) {
        size_t entry = 12 + 16 * i;
        // The sum needs 64 bits: offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 in 32 bits
        // and pass the test.
        uint64_t offset = ReadU32(d, entry + 8), length = ReadU32(d, entry + 12);
        if (offset + length > size) return false;
    }
    return true;
}

} // namespace

// The font file is mapped read-only rather than read in: only the tables and the outlines of
// the characters drawn are ever paged in, and the pages are shared with every other program
// using the font. (Packages replace font files by renaming, so a mapped file never shrinks.)
struct TrueTypeRasterizer::Face {
    const unsigned char* data = nullptr;
    size_t size = 0;
    void* mapping = nullptr;
    stbtt_fontinfo info{};

    Face() = default;
    // Copying is forbidden because two owners would unmap the same memory twice.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (mapping) munmap(mapping, size);
    }
};

TrueTypeRasterizer::TrueTypeRasterizer(std::unique_ptr<Face> f) : face(std::move(f)) {}
TrueTypeRasterizer::~TrueTypeRasterizer() = default;

std::unique_ptr<TrueTypeRasterizer> TrueTypeRasterizer::Load(const std::string& path, std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    struct stat st {};
    // Anything but a non-empty regular file leaves the face without data and is reported below as
    // not being a font.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (m == MAP_FAILED) {
            error = "cannot map " + path + ": " + std::strerror(errno);
            close(fd);
            return nullptr;
        }
        face->mapping = m;
        face->size = static_cast<size_t>(st.st_size);
        face->data = static_cast<const unsigned char*>(m);
    }
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    int offset = face->size >= 12 ? stbtt_GetFontOffsetForIndex(face->data, 0) : -1;
    // The offset must be 0 because TablesInside reads the directory at the start of the file, so a
    // font collection, whose first font starts later, is refused. The order matters: the library
    // parses the tables only after their bounds have been checked. On failure the face's
    // destructor unmaps the file.
    if (offset != 0 || !TablesInside(face->data, face->size) ||
        !stbtt_InitFont(&face->info, face->data, offset)) {
        error = path + " is not a TrueType font";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<TrueTypeRasterizer>(new TrueTypeRasterizer(std::move(face)));
}

FontMetrics TrueTypeRasterizer::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    float s = stbtt_ScaleForMappingEmToPixels(&face->info, pixelSize);
    // Descent is negative in the font's units, hence the sign change. With 2000 units per em at 20
    // pixels the scale is 0.01, so ascent 1900, descent -500 and gap 0 give 19, 5 and 24.
    return {static_cast<float>(ascent) * s, static_cast<float>(-descent) * s,
            static_cast<float>(ascent - descent + gap) * s};
}

float TrueTypeRasterizer::Advance(uint32_t codepoint, float pixelSize) const {
    int glyph = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    // Index 0 is the font's missing-glyph picture, so -1 tells the caller that the font lacks this
    // character.
    if (glyph == 0 && codepoint != 0) return -1;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * stbtt_ScaleForMappingEmToPixels(&face->info, pixelSize);
}

bool TrueTypeRasterizer::Render(uint32_t codepoint, float pixelSize, GlyphBitmap& out) const {
    int glyph = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    if (glyph == 0 && codepoint != 0) return false;
    float s = stbtt_ScaleForMappingEmToPixels(&face->info, pixelSize);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen on the baseline with y down, so a glyph standing above the
    // baseline has a negative y0.
    stbtt_GetGlyphBitmapBox(&face->info, glyph, s, s, &x0, &y0, &x1, &y1);
    out.advance = static_cast<float>(advance) * s;
    out.offsetX = x0;
    out.offsetY = y0;
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    // Coverage is one byte per pixel, with rows packed at exactly the glyph's width. A space has
    // an empty box: it gets no pixels but still reports its advance and succeeds.
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    if (out.width > 0 && out.height > 0)
        stbtt_MakeGlyphBitmap(&face->info, out.coverage.data(), out.width, out.height, out.width, s, s,
                              glyph);
    return true;
}

float TrueTypeRasterizer::Kerning(uint32_t left, uint32_t right, float pixelSize) const {
    float s = stbtt_ScaleForMappingEmToPixels(&face->info, pixelSize);
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(left), static_cast<int>(right))) *
           s;
}
