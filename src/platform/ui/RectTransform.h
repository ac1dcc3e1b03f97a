#pragma once
// The layout of an interface element inside its parent's rectangle, the way interface
// designers describe it: anchors (fractions of the parent, 0 = left/bottom), a pivot (fraction
// of the element), a size added to the anchors' span, and a position of the pivot from the
// anchors. Layout units are canvas units with y up; ScreenRect gives pixels, y down.
// The object's Transform adds its local position, z rotation and scale about the pivot.

#include "platform/engine/Component.h"
#include "platform/engine/MathTypes.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

class RectTransform : public Component {
    PR_COMPONENT(RectTransform, Component)
public:
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 sizeDelta{100.f};
    Vector2 anchoredPosition{0.f};

    // Anchors at one point of the parent, with a fixed size.
    void SetAnchored(const Vector2& anchor, const Vector2& size, const Vector2& position = Vector2(0.f));
    // Stretches over the parent, inset by `insetMin` (left, bottom) and `insetMax` (right, top).
    void Stretch(const Vector2& insetMin = Vector2(0.f), const Vector2& insetMax = Vector2(0.f));

    // The current size in canvas units; sizeDelta when not under a canvas.
    Vector2 Size() const;
    // Sets sizeDelta so that the element has this size with its current anchors.
    void SetSize(const Vector2& size);
    // On screen, in pixels (the bounds when rotated); empty when not under a canvas.
    UiRect ScreenRect() const;
    Vector2 ScreenCenter() const { return ScreenRect().Center(); }
    bool GetPlacement(UiPlacement& out) const;
};
