#pragma once
// Reads JPEG files from outside with libjpeg-turbo, like PngDecoder: the size is read from the
// header and checked against the limits before any pixel is allocated, and a damaged file is
// refused with a reason. The picture comes out as RGBA8, top row first.

#include "platform/net/DecodedImage.h"
#include "platform/net/PngDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

class JpegDecoder {
public:
    using Limits = PngDecoder::Limits;

    static bool IsJpeg(const uint8_t* data, size_t size) {
        return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    }
    // False, with `error` saying why, when the bytes are not a JPEG picture within the limits.
    static bool Decode(const uint8_t* data, size_t size, const Limits& limits, DecodedImage& out,
                       std::string& error);
};
