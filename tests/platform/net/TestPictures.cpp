/*
 * Makes small PNG and JPEG files in memory through stb_image_write and rewrites the size fields in
 * their headers. The pixel data stays untouched, so a decoder can be given a header that claims
 * far more than the file holds. A changed PNG header also needs a new checksum, or it would be
 * refused for damage before its size is looked at.
 */
#include "platform/net/TestPictures.h"

#include <stb/stb_image_write.h>

#include <vector>

namespace {
// The CRC-32 that PNG chunks use, bit by bit from the low end.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Overwrites four bytes in place, highest first: 100000 becomes 00 01 86 A0. The string must
// already reach at + 4.
void PutBigEndian(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}
} // namespace

std::string PngBytes(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // Coordinates wrap at 256, so pixels are distinct up to 256 x 256.
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 7;
            p[3] = 255;
        }
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // stb takes a plain function pointer, so the lambda captures nothing and gets the
            // string through context. It appends, because the data may come in several pieces.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

std::string WithClaimedSize(std::string png, uint32_t width, uint32_t height) {
    // Signature (8), then the IHDR chunk: length (4), "IHDR" (4), width, height, ... , CRC.
    PutBigEndian(png, 16, width);
    PutBigEndian(png, 20, height);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, which puts it at 29. Both sizes must be written before this.
    uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(png.data()) + 12, 17);
    PutBigEndian(png, 29, crc);
    return png;
}

std::string JpegBytes(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = 200;
        pixels[i + 1] = 40;
        pixels[i + 2] = 90;
    }
    std::string out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &out, width, height, 3, pixels.data(), 95);
    return out;
}

std::string JpegWithClaimedSize(std::string jpeg, uint16_t width, uint16_t height) {
    // The baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    size_t at = jpeg.find("\xFF\xC0");
    // Without a baseline frame header the picture comes back unchanged.
    if (at == std::string::npos) return jpeg;
    // Height comes before width, high byte first: a width of 30000 is stored as 75 30.
    jpeg[at + 5] = static_cast<char>(height >> 8);
    jpeg[at + 6] = static_cast<char>(height & 0xFF);
    jpeg[at + 7] = static_cast<char>(width >> 8);
    jpeg[at + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}
