/*
 * Computes element rectangles from the root canvas downwards and converts points between layout
 * space and the screen. Find climbs to the root canvas and then applies ForChild once per level on
 * the way back, each step multiplying the child's local map onto its parent's.
 */
#include "platform/ui/UiPlacement.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// Translation, rotation about z and scale of a transform, as a 2D map.
glm::mat3 LocalMatrix(const Vector2& position, const Transform& t) {
    // The angle is read from where the rotated x axis lands in the xy plane.
    Vector3 xAxis = t.LocalRotation() * Vector3(1, 0, 0);
    float angle = std::atan2(xAxis.y, xAxis.x);
    float c = std::cos(angle), s = std::sin(angle);
    Vector3 scale = t.LocalScale();
    glm::mat3 m(1.f);
    // These are columns: the images of the x and y axes, then the translation. A 90° turn with
    // scale (2, 1) gives (0, 2) and (-1, 0).
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
    m[2] = glm::vec3(position.x, position.y, 1);
    return m;
}

} // namespace

Vector2 UiPlacement::ToScreen(const Vector2& local) const {
    glm::vec3 c = toCanvas * glm::vec3(local, 1.f);
    // Canvas y runs up and screen y runs down. With scale 2 and height 720, canvas point (10, 20)
    // lands at (20, 680).
    return {c.x * scale, screenHeight - c.y * scale};
}

bool UiPlacement::FromScreen(const Vector2& screen, Vector2& local) const {
    if (scale <= 0) return false;
    float det = glm::determinant(toCanvas);
    // An element squashed to nothing has no inverse. The output is left untouched, and
    // ContainsScreenPoint counts it as a miss.
    if (std::fabs(det) < 1e-12f) return false;
    glm::vec3 c(screen.x / scale, (screenHeight - screen.y) / scale, 1.f);
    glm::vec3 l = glm::inverse(toCanvas) * c;
    local = {l.x, l.y};
    return true;
}

std::array<Vector2, 4> UiPlacement::ScreenCorners() const {
    return {ToScreen({min.x, max.y}), ToScreen({max.x, max.y}), ToScreen({max.x, min.y}),
            ToScreen({min.x, min.y})};
}

UiRect UiPlacement::ScreenBounds() const {
    auto corners = ScreenCorners();
    // All four corners are needed because a rotated element's extremes can be at any of them.
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiPlacement::ContainsScreenPoint(const Vector2& screen) const {
    Vector2 local;
    if (!FromScreen(screen, local)) return false;
    const float eps = 1e-3f;
    return local.x >= min.x - eps && local.x <= max.x + eps && local.y >= min.y - eps &&
           local.y <= max.y + eps;
}

UiPlacement UiPlacement::ForCanvas(const Canvas& canvas) {
    UiPlacement p;
    p.scale = canvas.ScaleFactor();
    p.screenHeight = static_cast<float>(Screen::Height());
    p.min = Vector2(0.f);
    p.max = canvas.Size();
    p.canvas = &canvas;
    return p;
}

UiPlacement UiPlacement::ForChild(const UiPlacement& parent, const GameObject& object) {
    UiPlacement p = parent;
    const Transform& t = object.transform;
    Vector2 offset(t.LocalPosition().x, t.LocalPosition().y);
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) {
        // The parent's rectangle was copied with p, so only the map changes.
        p.toCanvas = parent.toCanvas * LocalMatrix(offset, t);
        return p;
    }
    Vector2 parentSize = parent.Size();
    Vector2 anchorLo = parent.min + rt->anchorMin * parentSize;
    Vector2 anchorHi = parent.min + rt->anchorMax * parentSize;
    // The anchors span a part of the parent, and sizeDelta is added to that span. In an 800 by 600
    // parent, anchors 0 to 1 with sizeDelta (-20, -20) give 780 by 580. A negative result is
    // clamped to zero.
    Vector2 size = glm::max(anchorHi - anchorLo + rt->sizeDelta, Vector2(0.f));
    Vector2 pivotAt = anchorLo + (anchorHi - anchorLo) * rt->pivot + rt->anchoredPosition + offset;
    p.toCanvas = parent.toCanvas * LocalMatrix(pivotAt, t);
    // The pivot becomes the origin: with pivot 0.5 that element runs from (-390, -290) to (390,
    // 290), and its origin sits at (400, 300) in the parent.
    p.min = -rt->pivot * size;
    p.max = (Vector2(1.f) - rt->pivot) * size;
    return p;
}

bool UiPlacement::Find(const GameObject& object, UiPlacement& out) {
    // Only a root canvas ends the climb; a nested one is placed like any other element.
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->IsRoot()) {
        out = ForCanvas(*c);
        return true;
    }
    const GameObject* parent = object.Parent();
    if (!parent) return false;
    UiPlacement up;
    if (!Find(*parent, up)) return false;
    out = ForChild(up, object);
    return true;
}
