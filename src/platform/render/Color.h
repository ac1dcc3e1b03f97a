/*
 * A small value type for colours, kept as floats and turned into bytes at the edges by FromBytes
 * and ToByte. Arithmetic does not clamp, so a channel may pass 1 on the way; ToByte and the factor
 * of Lerp do.
 */
#pragma once
// A colour with straight (not premultiplied) alpha, each channel 0..1. A default colour is
// clear black (0, 0, 0, 0); Color(r, g, b) is opaque.

#include "platform/engine/MathTypes.h"

#include <algorithm>
#include <cstdint>

struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Byte 128 becomes about 0.502, and ToByte's added half rounds it back to 128 instead of
        // cutting it to 127.
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vector4 ToVector4() const { return {r, g, b, a}; }
    // A channel value (0..1, clamped) as a byte.
    static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

    static Color Lerp(const Color& from, const Color& to, float t) {
        // A factor outside 0..1 returns an end colour rather than extrapolating.
        t = std::clamp(t, 0.f, 1.f);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // Alpha is scaled along with the rest; to dim a colour but keep its opacity, follow with
    // WithAlpha.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Compares the floats exactly, so colours reached by different arithmetic may differ.
    constexpr bool operator==(const Color&) const = default;
};
