#pragma once
// A texture shown as it is (downloaded pictures, render targets), over the element's rectangle.

#include "platform/ui/Graphic.h"

#include <memory>

class RawImage : public Graphic {
    PR_COMPONENT(RawImage, Graphic)
public:
    std::shared_ptr<Texture> texture; // none draws a flat colour
    // The part of the texture to show: x, y (top-left, 0..1), width, height.
    Vector4 uvRect{0.f, 0.f, 1.f, 1.f};

    void Populate(OverlayList& list, const UiPlacement& placement) override;
};
