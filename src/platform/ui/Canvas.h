#pragma once
// The root of an interface drawn over the scene. Its layout is made for a design size of
// 1280 × 720 canvas units and scaled with the screen (halfway between matching the width and
// matching the height, in log scale), so the same layout fits any window.
// Canvases draw in order of sortingOrder, then of creation; a canvas under another canvas
// is part of its parent's drawing.

#include "platform/engine/Component.h"
#include "platform/engine/MathTypes.h"

class Canvas : public Component {
    PR_COMPONENT(Canvas, Component)
public:
    enum class ScaleMode { ScaleWithScreenSize, ConstantPixelSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280.f, 720.f};
    float matchWidthOrHeight = 0.5f; // 0 matches the width, 1 the height
    float scaleFactor = 1;           // for ConstantPixelSize
    int sortingOrder = 0;

    // Pixels per canvas unit at the current screen size.
    float ScaleFactor() const;
    // The canvas in canvas units (the screen divided by the scale factor).
    Vector2 Size() const;
    // Not inside another canvas.
    bool IsRoot() const;
    // Drawing order among canvases of the same sortingOrder.
    uint64_t Serial() const { return serial; }

    void Awake() override;

private:
    uint64_t serial = 0;
};
