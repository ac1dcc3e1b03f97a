/*
 * Checks that the buffer can hold the stated picture, packs it down to three bytes a pixel and
 * passes it to stb_image_write.
 */
#include "platform/render/ScreenshotWriter.h"

#include "platform/log/Log.h"

#include <stb/stb_image_write.h>

bool ScreenshotWriter::WritePng(const std::string& path, int width, int height,
                                const std::vector<uint8_t>& rgba) {
    // A longer buffer is accepted and its tail ignored; a 2x2 picture needs at least 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("screenshot ", path, ": no picture of ", width, "x", height, " to write");
        return false;
    }
    // Drop the alpha channel: the window's alpha says nothing about what the player sees.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    // The last argument is the row stride in bytes: rows are packed without padding, so 1280
    // pixels give 3840.
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        Log::Error("screenshot ", path, ": the file could not be written");
        return false;
    }
    Log::Plain("screenshot saved to ", path, " (", width, "x", height, ")");
    return true;
}
