#pragma once
// Where an interface element sits: its rectangle in its own layout space (canvas units, y up,
// the origin at its pivot) and the map from that space to the canvas and on to screen pixels.

#include "platform/engine/MathTypes.h"
#include "platform/ui/UiRect.h"

#include <array>

class Canvas;
class GameObject;

struct UiPlacement {
    glm::mat3 toCanvas{1.f}; // layout space → canvas units (y up, origin bottom-left)
    Vector2 min{0.f};        // the element's rectangle in layout space
    Vector2 max{0.f};
    float scale = 1;        // canvas units → pixels
    float screenHeight = 0; // pixels
    const Canvas* canvas = nullptr;

    Vector2 Size() const { return max - min; }
    // Layout space → screen pixels (top-left origin, y down).
    Vector2 ToScreen(const Vector2& local) const;
    // Screen pixels → layout space; false when the map cannot be inverted (zero scale).
    bool FromScreen(const Vector2& screen, Vector2& local) const;
    // The rectangle's corners on screen: top-left, top-right, bottom-right, bottom-left.
    std::array<Vector2, 4> ScreenCorners() const;
    // The smallest screen rectangle holding the corners.
    UiRect ScreenBounds() const;
    bool ContainsScreenPoint(const Vector2& screen) const;

    // The placement of a root canvas: the whole screen.
    static UiPlacement ForCanvas(const Canvas& canvas);
    // The placement of `object` inside its parent's placement (by its RectTransform, or
    // filling the parent when it has none).
    static UiPlacement ForChild(const UiPlacement& parent, const GameObject& object);
    // Walks up to the root canvas; false when `object` is not under a canvas.
    static bool Find(const GameObject& object, UiPlacement& out);
};
