#pragma once
// Base of everything the interface draws (images, raw images, texts). A graphic under a
// canvas draws itself into the overlay each frame while it is enabled on an active object,
// and catches the pointer when it is a raycast target.

#include "platform/engine/Component.h"
#include "platform/engine/MathTypes.h"
#include "platform/render/Overlay.h"
#include "platform/ui/UiPlacement.h"

#include <memory>

class Graphic : public Component {
    PR_COMPONENT(Graphic, Component)
public:
    Vector4 color{1.f}; // r, g, b, a in 0..1
    bool raycastTarget = true;

    // Multipliers owned by the controls: a button's tint, a toggle's check mark fade. They
    // leave `color` to the game.
    Vector4 tint{1.f};
    float fade = 1;

    // Adds this graphic's quads for the given placement.
    virtual void Populate(OverlayList& list, const UiPlacement& placement) {}
    // Whether a screen point falls on this graphic.
    virtual bool HitTest(const Vector2& screen, const UiPlacement& placement) const {
        return placement.ContainsScreenPoint(screen);
    }

protected:
    // A quad from four corners in layout space (top-left, top-right, bottom-right,
    // bottom-left as seen with y up) with their texture coordinates.
    void EmitQuad(OverlayList& list, const UiPlacement& placement, const std::shared_ptr<Texture>& texture,
                  const Vector2 corners[4], const Vector2 uvs[4], const Vector4& rgba) const;
    // An upright rectangle in layout space; uvTopLeft/uvBottomRight as in the texture (v down).
    void EmitRect(OverlayList& list, const UiPlacement& placement, const std::shared_ptr<Texture>& texture,
                  const Vector2& lo, const Vector2& hi, const Vector2& uvTopLeft,
                  const Vector2& uvBottomRight, const Vector4& rgba) const;
    // `rgba` as drawn: times the tint, alpha times the fade.
    Vector4 DrawColor(const Vector4& rgba) const;
};
