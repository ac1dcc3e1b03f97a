/*
 * Draws a sprite or a flat colour as overlay quads, whole or partly filled. Populate first fits
 * the rectangle to the sprite's shape, then trims rectangle and texture coordinates by the same
 * fraction, so that a partial fill uncovers the picture and does not squeeze it. Radial fills go
 * on to PopulateRadial, which emits a fan of triangles around the centre.
 */
#include "platform/ui/Image.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

PR_DESCRIBE(Image) {
    type.Operation("SetFillAmount", &Image::SetFillAmount);
    type.Property("fillAmount", &Image::fillAmount);
}

void Image::SetNativeSize() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !sprite) return;
    rt->SetSize({sprite->Width(), sprite->Height()});
}

void Image::SetFillAmount(float amount) {
    // Only NaN differs from itself; it becomes 0 here, because std::clamp would let it through.
    fillAmount = std::clamp(amount == amount ? amount : 0.f, 0.f, 1.f);
}

void Image::Populate(OverlayList& list, const UiPlacement& placement) {
    Vector2 lo = placement.min, hi = placement.max;
    Vector2 size = hi - lo;
    if (size.x <= 0 || size.y <= 0) return;
    if (preserveAspect && sprite && sprite->Width() > 0 && sprite->Height() > 0) {
        // Shrink one side to the sprite's shape, keeping the pivot where it was.
        Vector2 pivot = -lo / size;
        // For a 200x100 sprite in a 100x100 rectangle centred on its pivot, the aspect is 2 and
        // the rectangle's 1 is not above it, so the height shrinks to 50. Half of the spare 50
        // goes below, and y runs from -25 to 25.
        float aspect = sprite->Width() / sprite->Height();
        Vector2 fitted = size;
        if (size.x / size.y > aspect)
            fitted.x = size.y * aspect;
        else
            fitted.y = size.x / aspect;
        lo += (size - fitted) * pivot;
        hi = lo + fitted;
    }
    const std::shared_ptr<Texture>& texture = sprite ? sprite->GetTexture() : Texture::White();
    Vector2 uvTL = sprite ? sprite->UvTopLeft() : Vector2(0.f);
    Vector2 uvBR = sprite ? sprite->UvBottomRight() : Vector2(1.f);
    Vector4 rgba = DrawColor(color);

    // The field is public and can be written without SetFillAmount, so NaN and the range are
    // handled again here.
    float amount = std::clamp(fillAmount == fillAmount ? fillAmount : 0.f, 0.f, 1.f);
    // A filled image at full amount takes the plain path too: one quad, where a full radial sweep
    // would need eight.
    if (imageType != ImageType::Filled || amount >= 1.f) {
        EmitRect(list, placement, texture, lo, hi, uvTL, uvBR, rgba);
        return;
    }
    if (amount <= 0) return;
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        float w = (hi.x - lo.x) * amount, du = (uvBR.x - uvTL.x) * amount;
        // From the right, the right edges of rectangle and texture stay fixed and the left ones
        // move. With amount 0.25, x from 0 to 100 and u from 0 to 1, this draws x 75..100 with u
        // 0.75..1.
        if (fillOrigin == OriginRight) {
            EmitRect(list, placement, texture, {hi.x - w, lo.y}, hi, {uvBR.x - du, uvTL.y}, uvBR, rgba);
        } else {
            EmitRect(list, placement, texture, lo, {lo.x + w, hi.y}, uvTL, {uvTL.x + du, uvBR.y}, rgba);
        }
        return;
    }
    case FillMethod::Vertical: {
        // Layout y goes up, texture v goes down.
        float h = (hi.y - lo.y) * amount, dv = (uvBR.y - uvTL.y) * amount;
        if (fillOrigin == OriginTop) {
            EmitRect(list, placement, texture, {lo.x, hi.y - h}, hi, uvTL, {uvBR.x, uvTL.y + dv}, rgba);
        } else {
            EmitRect(list, placement, texture, lo, {hi.x, lo.y + h}, {uvTL.x, uvBR.y - dv}, uvBR, rgba);
        }
        return;
    }
    case FillMethod::Radial360:
        PopulateRadial(list, placement, texture, lo, hi, uvTL, uvBR, rgba, amount);
        return;
    }
}

void Image::PopulateRadial(OverlayList& list, const UiPlacement& placement,
                           const std::shared_ptr<Texture>& texture, const Vector2& lo, const Vector2& hi,
                           const Vector2& uvTL, const Vector2& uvBR, const Vector4& rgba, float amount) {
    // The sweep is cut into pieces of at most 45°, starting from the origin's edge midpoint,
    // so that no piece spans a corner: each piece is then one exact triangle from the centre.
    static constexpr float startAngles[4] = {-90.f, 0.f, 90.f, 180.f}; // bottom, right, top, left
    // An origin outside 0..3 is clamped to the nearest valid one, which keeps the index inside the
    // table.
    float start = startAngles[std::clamp(fillOrigin, 0, 3)];
    float direction = fillClockwise ? -1.f : 1.f; // layout y is up, so clockwise turns negative
    float sweep = 360.f * amount;

    Vector2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    auto edgePoint = [&](float degrees, Vector2& layout, Vector2& uv) {
        float r = degrees * Math::Deg2Rad;
        Vector2 d(std::cos(r), std::sin(r));
        // Dividing by the larger component puts the point on the edge of the -1..1 square: at 45°
        // both are about 0.707 and become (1, 1), the corner. Sine and cosine are not both zero,
        // so the divisor is not zero either.
        d /= std::max(std::fabs(d.x), std::fabs(d.y)); // onto the square's edge
        layout = centre + d * half;
        Vector2 t = (d + Vector2(1.f)) * 0.5f; // 0..1, y up
        uv = {uvTL.x + (uvBR.x - uvTL.x) * t.x, uvBR.y + (uvTL.y - uvBR.y) * t.y};
    };
    Vector2 uvCentre = (uvTL + uvBR) * 0.5f;
    // An amount of 0.3 sweeps 108°, cut into 45, 45 and 18. The small tolerance stops float
    // rounding from adding a last sliver with almost no angle.
    for (float done = 0; done < sweep - 1e-4f; done += 45.f) {
        float step = std::min(45.f, sweep - done);
        Vector2 a, b, uvA, uvB;
        edgePoint(start + direction * done, a, uvA);
        edgePoint(start + direction * (done + step), b, uvB);
        // The overlay takes quads, so the last corner is repeated: one half is the wanted triangle
        // and the other has no area.
        const Vector2 corners[4] = {centre, a, b, b};
        const Vector2 uvs[4] = {uvCentre, uvA, uvB, uvB};
        EmitQuad(list, placement, texture, corners, uvs, rgba);
    }
}
