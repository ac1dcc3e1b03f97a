#pragma once
// What one web request may cost: every transfer runs under these, so that a slow, endless or
// hostile server ends in a failure instead of a hang or an exhausted memory.

#include <cstddef>

struct WebLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 20000;
    // A transfer slower than lowSpeedBytes a second for lowSpeedSeconds in a row is ended.
    long lowSpeedBytes = 64;
    long lowSpeedSeconds = 10;
    // The body is counted while it arrives: one byte past this ends the transfer.
    size_t maxBodyBytes = 4u << 20;
    long maxRedirects = 3;
    // Pictures (PNG or JPEG): checked from the file's header, before any pixel is allocated.
    int maxImageSide = 2048;
    size_t maxImagePixelBytes = 16u << 20; // width x height x 4
};
