/*
 * Draws the HUD icons from formulas instead of image files. Each public function hands Paint a
 * shader that gives a colour for a point, and Paint samples it over the picture and makes a
 * sprite. The result sits in a function-local static, so it is painted on the first call and
 * shared by later ones.
 */
#include "content/hud/HudIcons.h"

#include "platform/engine/MathTypes.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace HudIcons {
namespace {

constexpr int kSize = 64;
constexpr int kSamples = 4; // per pixel and axis, for smooth edges

// What a point of the picture shows, with x and y in -1..1 (y up); alpha 0 outside the shape.
using Shader = std::function<Vector4(float x, float y)>;

std::shared_ptr<Sprite> Paint(const std::string& name, const Shader& shade) {
    auto texture = std::make_shared<Texture>(kSize, kSize, name);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            Vector4 sum(0.f);
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit in the middle of their sub-cells: the first is 0.125 of a pixel
                    // in, which gives x = -0.996. For y the sign is flipped, so row 0 is the top.
                    float x = ((px + (sx + 0.5f) / kSamples) / kSize) * 2 - 1;
                    float y = 1 - ((py + (sy + 0.5f) / kSamples) / kSize) * 2;
                    Vector4 c = shade(x, y);
                    sum += Vector4(Vector3(c) * c.w, c.w); // premultiplied, so edges keep their colour
                }
            sum /= static_cast<float>(kSamples * kSamples);
            // Dividing by alpha undoes the premultiplication. With 4 of 16 samples opaque white,
            // the sum is 0.25 throughout, so the colour returns to 1 and alpha is stored as 64.
            // The test avoids dividing by zero.
            Vector3 rgb = sum.w > 0 ? Vector3(sum) / sum.w : Vector3(0.f);
            auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
            texture->SetPixel(px, py, byte(rgb.x), byte(rgb.y), byte(rgb.z), byte(sum.w));
        }
    return Sprite::FromTexture(texture, name);
}

// The classic heart curve, a little smaller than the picture.
bool InHeart(float x, float y, float scale) {
    // Dividing the point by the scale shrinks the shape. At scale 1 the lower tip, -1 on the
    // curve, lands at (-1 - 0.1) * 0.8 = -0.88.
    x /= scale * 0.8f;
    y = y / (scale * 0.8f) + 0.1f;
    float a = x * x + y * y - 1;
    return a * a * a - x * x * y * y * y <= 0;
}

std::shared_ptr<Sprite> Heart(bool full) {
    return Paint(full ? "heart on" : "heart off", [full](float x, float y) {
        if (!InHeart(x, y, 1)) return Vector4(0.f);
        if (full) {
            // The highlight is a small heart moved left by 0.28 and up by 0.3.
            bool shine = InHeart(x + 0.28f, y - 0.3f, 0.3f);
            return shine ? Vector4(1, 0.6f, 0.65f, 1) : Vector4(0.92f, 0.12f, 0.2f, 1);
        }
        // Empty: a dark heart with a light rim.
        return InHeart(x, y, 0.82f) ? Vector4(0.18f, 0.18f, 0.2f, 0.75f) : Vector4(0.85f, 0.85f, 0.88f, 1);
    });
}

} // namespace

std::shared_ptr<Sprite> HeartFull() {
    static const std::shared_ptr<Sprite> sprite = Heart(true);
    return sprite;
}

std::shared_ptr<Sprite> HeartEmpty() {
    static const std::shared_ptr<Sprite> sprite = Heart(false);
    return sprite;
}

std::shared_ptr<Sprite> Magnet() {
    static const std::shared_ptr<Sprite> sprite = Paint("magnet", [](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        // The half ring and the legs share the limits 0.32 and 0.72, so they join without a step
        // at y = 0.
        bool bow = y >= 0 && r >= 0.32f && r <= 0.72f;
        bool leg = y < 0 && y > -0.72f && std::fabs(x) >= 0.32f && std::fabs(x) <= 0.72f;
        if (!bow && !leg) return Vector4(0.f);
        return y < -0.42f ? Vector4(0.9f, 0.9f, 0.95f, 1) : Vector4(0.92f, 0.15f, 0.15f, 1);
    });
    return sprite;
}

std::shared_ptr<Sprite> Nitro() {
    static const std::shared_ptr<Sprite> sprite = Paint("nitro", [](float x, float y) {
        float ax = std::fabs(x);
        bool body = ax <= 0.34f && y >= -0.82f && y <= 0.3f;
        // The radius equals the body's half width, so the dome meets the body flush at y = 0.3.
        bool shoulder = (x * x + (y - 0.3f) * (y - 0.3f)) <= 0.34f * 0.34f && y > 0.3f;
        bool neck = ax <= 0.12f && y > 0.3f && y <= 0.78f;
        bool valve = ax <= 0.22f && y > 0.68f && y <= 0.86f;
        // The valve is tested first because it overlaps the neck between 0.68 and 0.78 and must
        // cover it.
        if (valve) return Vector4(0.9f, 0.2f, 0.15f, 1);
        if (!body && !shoulder && !neck) return Vector4(0.f);
        bool band = y > -0.3f && y < -0.1f;
        return band ? Vector4(1, 1, 1, 1) : Vector4(0.2f, 0.5f, 1, 1);
    });
    return sprite;
}

std::shared_ptr<Sprite> Disc() {
    // The limit is on the squared radius, so the disc's radius is about 0.99, just inside the
    // picture.
    static const std::shared_ptr<Sprite> sprite =
        Paint("disc", [](float x, float y) { return x * x + y * y <= 0.98f ? Vector4(1.f) : Vector4(0.f); });
    return sprite;
}

} // namespace HudIcons
