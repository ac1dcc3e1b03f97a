#pragma once
// PNG files for the decoder tests, made in memory.

#include <cstdint>
#include <string>

// A real w x h RGBA picture; pixel (x, y) is (x, y, 7, 255).
std::string PngBytes(int width, int height);
// `png` with its header saying `width` x `height` (checksum fixed), the pixels left as they are.
std::string WithClaimedSize(std::string png, uint32_t width, uint32_t height);
