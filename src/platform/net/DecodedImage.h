#pragma once
// A decoded picture: RGBA8 pixels, top row first.

#include <cstdint>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
