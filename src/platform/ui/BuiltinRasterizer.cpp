/*
 * Draws printable ASCII from stb_easy_font's bars, scaled from font units to pixels, into an 8-bit
 * coverage bitmap. Advance and Render accept the same codepoints and compute the same advance, so
 * text measured with one fits glyphs drawn by the other.
 */
#include "platform/ui/BuiltinRasterizer.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The stroke font's cells: capitals stand 7 units above the baseline, descenders reach 2
// below it. Ten units make one em.
constexpr float UnitsPerEm = 10.f;
constexpr float Baseline = 7.f;
} // namespace

FontMetrics BuiltinRasterizer::Metrics(float pixelSize) const {
    // Pixels per font unit: a pixelSize of 20 gives 2, hence metrics of 18, 6 and 24.
    float u = pixelSize / UnitsPerEm;
    return {9.f * u, 3.f * u, 12.f * u};
}

float BuiltinRasterizer::Advance(uint32_t codepoint, float pixelSize) const {
    if (codepoint < 32 || codepoint > 126) return -1;
    char text[2] = {static_cast<char>(codepoint), 0};
    return static_cast<float>(stb_easy_font_width(text)) * pixelSize / UnitsPerEm;
}

bool BuiltinRasterizer::Render(uint32_t codepoint, float pixelSize, GlyphBitmap& out) const {
    if (codepoint < 32 || codepoint > 126) return false;
    char text[2] = {static_cast<char>(codepoint), 0};
    float u = pixelSize / UnitsPerEm;
    out.advance = static_cast<float>(stb_easy_font_width(text)) * u;

    // Each character is a few axis-aligned bars; paint them with box-filtered coverage.
    char quads[4096];
    // A quad is four 16-byte vertices, each starting with x and y as floats, so the buffer holds
    // 64 quads. A space gives none and leaves a blank bitmap.
    int count = stb_easy_font_print(0, 0, text, nullptr, quads, sizeof(quads));
    out.offsetX = 0;
    // Rounding up to a whole row can shift the glyph down by part of a pixel, which the extra row
    // in `height` absorbs. At size 16, -11.2 becomes -12 and the height is 17.
    out.offsetY = static_cast<int>(std::floor(-Baseline * u));
    out.width = static_cast<int>(std::ceil(6.f * u)) + 1;
    out.height = static_cast<int>(std::ceil(10.f * u)) + 1;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    std::vector<float> cover(out.coverage.size(), 0.f);
    float top = static_cast<float>(out.offsetY); // pixel row 0, from the baseline
    for (int q = 0; q < count; ++q) {
        const float* v = reinterpret_cast<const float*>(quads + q * 4 * 16);
        float x0 = v[0], y0 = v[1], x1 = v[0], y1 = v[1];
        for (int k = 1; k < 4; ++k) {
            const float* w = reinterpret_cast<const float*>(quads + (q * 4 + k) * 16);
            x0 = std::min(x0, w[0]);
            x1 = std::max(x1, w[0]);
            y0 = std::min(y0, w[1]);
            y1 = std::max(y1, w[1]);
        }
        // Font y counts down from the top of the cell, so it is moved to the baseline and then to
        // row 0. At size 16, y = 0 lands at 0.8, and row 0 gets a fifth of full coverage.
        float px0 = x0 * u, px1 = x1 * u, py0 = (y0 - Baseline) * u - top, py1 = (y1 - Baseline) * u - top;
        for (int y = std::max(0, static_cast<int>(py0));
             y < std::min(out.height, static_cast<int>(std::ceil(py1))); ++y)
            for (int x = std::max(0, static_cast<int>(px0));
                 x < std::min(out.width, static_cast<int>(std::ceil(px1))); ++x) {
                float cx = std::min(px1, static_cast<float>(x + 1)) - std::max(px0, static_cast<float>(x));
                float cy = std::min(py1, static_cast<float>(y + 1)) - std::max(py0, static_cast<float>(y));
                if (cx > 0 && cy > 0) cover[static_cast<size_t>(y * out.width + x)] += cx * cy;
            }
    }
    // Bars that share a pixel add up, so the sum is capped at 1 before rounding to a byte.
    for (size_t i = 0; i < cover.size(); ++i)
        out.coverage[i] = static_cast<uint8_t>(std::min(1.f, cover[i]) * 255.f + 0.5f);
    return true;
}
