/*
 * Decodes PNG bytes in memory to RGBA8 with libpng's simplified API, in stages: signature, header,
 * limits, then pixels. A failure at any stage sets `error` and leaves `out` untouched, because
 * `out` is written only after the last stage.
 */
#include "platform/net/PngDecoder.h"

#include <png.h>

#include <cstring>

namespace {
// What the file says it is, for a clearer refusal than "not a PNG".
const char* KindOf(const uint8_t* data, size_t size) {
    // Each test asks for the size first, so short or empty data is not read past its end.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return "a JPEG picture";
    if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) return "a GIF picture";
    // A guess from the first byte: JSON or markup, such as an error page sent in place of a
    // picture.
    if (size >= 1 && (data[0] == '{' || data[0] == '<')) return "text";
    return nullptr;
}
} // namespace

bool PngDecoder::Decode(const uint8_t* data, size_t size, const Limits& limits, DecodedImage& out,
                        std::string& error) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        const char* kind = KindOf(data, size);
        error = size == 0 ? "the picture is empty"
                : kind    ? std::string("not a PNG picture (") + kind + ")"
                          : std::string("not a PNG picture");
        return false;
    }
    png_image image;
    // libpng requires the struct zeroed and its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = std::string("damaged PNG picture: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // Multiplied in 64 bits: 65536x65536 needs 17179869184 bytes, which in 32 bits would wrap to 0
    // and pass the limit.
    const uint64_t width = image.width, height = image.height;
    const uint64_t bytes = width * height * 4;
    if (width == 0 || height == 0 || width > static_cast<uint64_t>(limits.maxSide) ||
        height > static_cast<uint64_t>(limits.maxSide) || bytes > limits.maxPixelBytes) {
        error = "the PNG picture is " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels; at most " + std::to_string(limits.maxSide) + " a side and " +
                std::to_string(limits.maxPixelBytes / 4) + " pixels are read";
        png_image_free(&image);
        return false;
    }
    // Makes libpng convert palette, grey and other layouts to four bytes a pixel, the size `bytes`
    // was computed for.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(static_cast<size_t>(bytes));
    // A row stride of 0 means rows packed without gaps, top row first.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("damaged PNG picture: ") + image.message;
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba = std::move(pixels);
    return true;
}
