#pragma once
// Writes a picture (RGBA, top row first) as an opaque PNG file.

#include <cstdint>
#include <string>
#include <vector>

class ScreenshotWriter {
public:
    // Logs the file written, or why it could not be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};
