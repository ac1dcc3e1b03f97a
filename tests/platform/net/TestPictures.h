#pragma once
// PNG and JPEG files for the decoder tests, made in memory.

#include <cstdint>
#include <string>

// A real w x h RGBA picture; pixel (x, y) is (x, y, 7, 255).
std::string PngBytes(int width, int height);
// `png` with its header saying `width` x `height` (checksum fixed), the pixels left as they are.
std::string WithClaimedSize(std::string png, uint32_t width, uint32_t height);
// A w x h JPEG of one flat colour (200, 40, 90), quality 95.
std::string JpegBytes(int width, int height);
// `jpeg` with its frame header saying `width` x `height`.
std::string JpegWithClaimedSize(std::string jpeg, uint16_t width, uint16_t height);
