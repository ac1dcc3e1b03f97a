/*
 * Translates between the anchor fields of an element and its actual size. Reads ask
 * UiPlacement::Find on each call and keep no result here, while the setters only write the fields.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"

PR_DESCRIBE(RectTransform) {}

void RectTransform::SetAnchored(const Vector2& anchor, const Vector2& size, const Vector2& position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

// The pivot is read here, so set it before calling. With pivot 0.5, insets of 10 left and 30 right
// give sizeDelta.x = -40 and anchoredPosition.x = 5 - 15 = -10.
void RectTransform::Stretch(const Vector2& insetMin, const Vector2& insetMax) {
    anchorMin = Vector2(0.f);
    anchorMax = Vector2(1.f);
    sizeDelta = -(insetMin + insetMax);
    // The left edge sits at the parent's left + anchoredPosition + pivot × (insets' sum).
    anchoredPosition = insetMin * (Vector2(1.f) - pivot) - insetMax * pivot;
}

bool RectTransform::GetPlacement(UiPlacement& out) const {
    return gameObject && UiPlacement::Find(*gameObject, out);
}

Vector2 RectTransform::Size() const {
    UiPlacement p;
    return GetPlacement(p) ? p.Size() : sizeDelta;
}

void RectTransform::SetSize(const Vector2& size) {
    UiPlacement parent;
    const GameObject* up = gameObject ? gameObject->Parent() : nullptr;
    Vector2 parentSize(0.f);
    if (up && UiPlacement::Find(*up, parent)) parentSize = parent.Size();
    // The anchors' span already supplies part of the size: for 150 units in a parent 200 wide with
    // anchors 0 and 1, sizeDelta.x is -50. Without a parent placement the span counts as zero.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

UiRect RectTransform::ScreenRect() const {
    UiPlacement p;
    return GetPlacement(p) ? p.ScreenBounds() : UiRect{};
}
