/*
 * Computes the icon mathematically, one pixel at a time. The outer loop hands each pixel's centre,
 * in unit-square coordinates, to the painter, which lays shapes down from back to front. A shape
 * is a signed distance, negative inside, that becomes a coverage and is blended over what the
 * pixel already holds. The order of the paint calls is therefore the drawing order.
 */
#include "content/icon/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
    float r, g, b;
};

struct Point {
    float x, y;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Distances in the icon's unit square, (0, 0) top-left.
float SegmentDistance(Point p, Point a, Point b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    // The projection is held between the two ends, so subtracting a half width from the result
    // gives a bar with round caps. The ends must differ, or this divides by zero.
    float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

float RoundedSquareDistance(Point p, float radius) {
    // Both are negative in the inner square. With radius 0.2 the centre gives -0.3 twice, and the
    // result is 0 - 0.3 - 0.2 = -0.5, the depth to the nearest side.
    float qx = std::abs(p.x - 0.5f) - (0.5f - radius), qy = std::abs(p.y - 0.5f) - (0.5f - radius);
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
}

// One pixel: the colour so far and its coverage, painted over shape by shape.
struct Pixel {
    Rgb colour{0, 0, 0};
    float alpha = 0;
    float pixel; // one pixel in unit lengths, for the soft edges

    // Paints `c` where the shape's signed distance `d` is negative, with a one-pixel edge.
    void Paint(float d, Rgb c) {
        // On the outline the cover is 0.5; half a pixel inside it reaches 1, half a pixel outside
        // it is 0.
        float cover = std::clamp(0.5f - d / pixel, 0.f, 1.f);
        if (cover <= 0) return;
        float a = cover + alpha * (1 - cover);
        // The colour isn't premultiplied, so the new one weighs by its share of the joint alpha:
        // 0.5 over 0.5 gives 0.75 and a weight of 2/3.
        colour = Mix(colour, c, alpha > 0 ? cover / a : 1.f);
        alpha = a;
    }
};

constexpr Rgb kSkyTop{0.16f, 0.36f, 0.78f}, kSkyLow{0.98f, 0.62f, 0.30f};
constexpr Rgb kRoad{0.22f, 0.22f, 0.26f}, kLine{1.f, 0.85f, 0.2f};
constexpr Rgb kFrame{0.90f, 0.14f, 0.20f}, kTyre{0.07f, 0.07f, 0.09f}, kSteel{0.80f, 0.82f, 0.86f};

constexpr Point kRearHub{0.29f, 0.67f}, kFrontHub{0.71f, 0.67f}, kCrank{0.49f, 0.68f};
constexpr Point kSeatTop{0.43f, 0.45f}, kHeadTop{0.65f, 0.46f};
constexpr float kWheel = 0.155f, kTyreWidth = 0.032f, kTube = 0.028f;

void PaintIcon(Pixel& px, Point p) {
    // The backdrop: sunset sky over a road that runs to the horizon.
    float backdrop = RoundedSquareDistance(p, 0.2f);
    px.Paint(backdrop, Mix(kSkyTop, kSkyLow, std::clamp((p.y - 0.1f) / 0.5f, 0.f, 1.f)));
    if (p.y > 0.55f) {
        float half = 0.04f + (p.y - 0.55f) * 1.2f; // the road widens towards the viewer
        // The larger of two distances is the overlap of both shapes. It keeps the road, 0.58 to
        // each side at the bottom, inside the rounded square.
        px.Paint(std::max(std::abs(p.x - 0.5f) - half, backdrop), kRoad);
        bool dash = std::fmod((p.y - 0.55f) * 14.f, 1.f) < 0.55f;
        if (dash) px.Paint(std::max(std::abs(p.x - 0.5f) - 0.006f - (p.y - 0.55f) * 0.05f, backdrop), kLine);
    }
    // The bike: wheels, frame, fork, saddle, bars and crank.
    for (Point hub : {kRearHub, kFrontHub}) {
        float r = std::hypot(p.x - hub.x, p.y - hub.y);
        // The absolute distance from a circle makes a ring: the tyre covers radii 0.139 to 0.171.
        px.Paint(std::abs(r - kWheel) - kTyreWidth / 2, kTyre);
        px.Paint(std::abs(r - (kWheel - kTyreWidth)) - 0.004f, kSteel);
        px.Paint(r - 0.022f, kSteel);
    }
    const Point tubes[][2] = {{kRearHub, kCrank},   {kRearHub, kSeatTop}, {kCrank, kSeatTop},
                              {kSeatTop, kHeadTop}, {kCrank, kHeadTop},   {kHeadTop, kFrontHub}};
    for (const auto& t : tubes)
        px.Paint(SegmentDistance(p, t[0], t[1]) - kTube / 2, kFrame);
    px.Paint(SegmentDistance(p, {0.38f, 0.42f}, {0.47f, 0.42f}) - 0.02f, kTyre);
    px.Paint(SegmentDistance(p, kHeadTop, {0.62f, 0.38f}) - 0.012f, kSteel);
    px.Paint(SegmentDistance(p, {0.62f, 0.38f}, {0.70f, 0.37f}) - 0.016f, kTyre);
    px.Paint(SegmentDistance(p, kCrank, {0.53f, 0.76f}) - 0.012f, kSteel);
    px.Paint(std::hypot(p.x - kCrank.x, p.y - kCrank.y) - 0.035f, kSteel);
}

} // namespace

namespace AppIcon {

std::vector<uint8_t> Pixels(int size) {
    if (size < 1 || size > 1024) return {};
    std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    float unit = 1.f / static_cast<float>(size);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Pixel px;
            // Has no default and must be set before the first paint, which divides by it.
            px.pixel = unit;
            PaintIcon(px, {(static_cast<float>(x) + 0.5f) * unit, (static_cast<float>(y) + 0.5f) * unit});
            uint8_t* o =
                &out[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            o[0] = byte(px.colour.r);
            o[1] = byte(px.colour.g);
            o[2] = byte(px.colour.b);
            o[3] = byte(px.alpha);
        }
    return out;
}

} // namespace AppIcon
