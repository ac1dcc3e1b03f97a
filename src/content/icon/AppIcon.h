#pragma once
// The game's icon, drawn by code at any size: a red pedal bike on a road at sunset, on a
// rounded square. Used for the window and, through the build's icon tool, for the desktop's
// launcher.

#include <cstdint>
#include <vector>

namespace AppIcon {
// `size` x `size` pixels, 4 bytes each (red, green, blue, alpha, not premultiplied), rows from
// the top; empty for a size below 1 or above 1024.
std::vector<uint8_t> Pixels(int size);
} // namespace AppIcon
