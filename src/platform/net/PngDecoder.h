#pragma once
// Reads PNG files from outside (downloaded icons and pictures) with libpng. The size is read
// from the header and checked against the limits before any pixel is allocated; a damaged,
// truncated or oversized file is refused with a reason.

#include "platform/net/DecodedImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

class PngDecoder {
public:
    struct Limits {
        int maxSide = 2048;
        size_t maxPixelBytes = 16u << 20;
    };

    // False, with `error` saying why, when the bytes are not a PNG picture within the limits.
    static bool Decode(const uint8_t* data, size_t size, const Limits& limits, DecodedImage& out,
                       std::string& error);
};
