/*
 * Turns rectangles or loose corners in layout space into textured overlay quads. EmitRect works
 * out corners and texture coordinates and hands them to EmitQuad, which projects them through the
 * placement and packs the colour into bytes. Neither applies the tint or the fade, so callers pass
 * a colour that has been through DrawColor.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

PR_DESCRIBE(Graphic) {}

namespace {
uint8_t Byte(float v) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps
    // the float inside what a uint8_t can hold.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
} // namespace

Vector4 Graphic::DrawColor(const Vector4& rgba) const {
    Vector4 c = rgba * tint;
    c.w *= fade;
    return c;
}

void Graphic::EmitQuad(OverlayList& list, const UiPlacement& placement,
                       const std::shared_ptr<Texture>& texture, const Vector2 corners[4],
                       const Vector2 uvs[4], const Vector4& rgba) const {
    if (rgba.w <= 0) return; // nothing to see
    OverlayVertex v[4];
    uint8_t r = Byte(rgba.x), g = Byte(rgba.y), b = Byte(rgba.z), a = Byte(rgba.w);
    for (int i = 0; i < 4; ++i) {
        Vector2 s = placement.ToScreen(corners[i]);
        v[i] = {s.x, s.y, uvs[i].x, uvs[i].y, r, g, b, a};
    }
    list.AddQuad(texture ? texture : Texture::White(), v);
}

void Graphic::EmitRect(OverlayList& list, const UiPlacement& placement,
                       const std::shared_ptr<Texture>& texture, const Vector2& lo, const Vector2& hi,
                       const Vector2& uvTopLeft, const Vector2& uvBottomRight, const Vector4& rgba) const {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const Vector2 corners[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    const Vector2 uvs[4] = {
        uvTopLeft, {uvBottomRight.x, uvTopLeft.y}, uvBottomRight, {uvTopLeft.x, uvBottomRight.y}};
    EmitQuad(list, placement, texture, corners, uvs, rgba);
}
