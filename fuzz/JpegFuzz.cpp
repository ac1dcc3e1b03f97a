// A JPEG picture from outside (downloaded icons and house-panel pictures): decoded under the
// size limits or refused, never a crash and never an allocation the header did not pass.

#include "platform/net/JpegDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JpegDecoder::Limits limits{512, 512 * 512 * 4};
    DecodedImage image;
    std::string error;
    if (JpegDecoder::Decode(data, size, limits, image, error)) {
        if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
