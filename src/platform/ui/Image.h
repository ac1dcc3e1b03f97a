#pragma once
// A sprite (or a flat colour when it has none) stretched over the element's rectangle. A
// filled image shows only `fillAmount` of itself: from one side (horizontal, vertical) or as
// a sweep around its centre (radial), like progress bars, gauges and star ratings.

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <memory>

class Image : public Graphic {
    PR_COMPONENT(Image, Graphic)
public:
    enum class ImageType { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: horizontal Left 0, Right 1; vertical Bottom 0, Top 1;
    // radial Bottom 0, Right 1, Top 2, Left 3.
    static constexpr int OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1;
    static constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;

    std::shared_ptr<Sprite> sprite; // none draws a flat colour
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1; // used by filled images, 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Sizes the element to the sprite's pixels.
    void SetNativeSize();
    void SetFillAmount(float amount);

    void Populate(OverlayList& list, const UiPlacement& placement) override;

private:
    void PopulateRadial(OverlayList& list, const UiPlacement& placement,
                        const std::shared_ptr<Texture>& texture, const Vector2& lo, const Vector2& hi,
                        const Vector2& uvTL, const Vector2& uvBR, const Vector4& rgba, float amount);
};
