/*
 * Keeps a number inside its range and lets the pointer and focus moves change it. Drag turns a
 * screen point into a fraction of the track and Move adds a step; both end in Set, which clamps,
 * stores, updates the visuals and then notifies. UpdateVisuals goes the other way, from the value
 * to the anchors of fill and handle.
 */
#include "platform/ui/Slider.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiBinding.h"

#include <algorithm>
#include <cmath>

PR_DESCRIBE(Slider) {
    type.Operation("SetValue", &Slider::SetValue);
    type.Property("value", &Slider::Value);
    type.Property("minValue", &Slider::minValue);
    type.Property("maxValue", &Slider::maxValue);
}

float Slider::Clamp(float v) const {
    // The two limits may be given in either order, but std::clamp requires the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!(v == v)) v = lo; // NaN
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Awake() {
    Selectable::Awake();
    value = Clamp(value); // the range may have been set after the value
    UpdateVisuals(false);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Comparing after the clamp means that dragging on past an end sends no further events. As the
    // value is stored before the callback, a handler that sets the same value again stops here and
    // does not recurse.
    if (v == value) return;
    value = v;
    UpdateVisuals(false);
    if (notify) GuardCallback(this, "onValueChanged", [&] { onValueChanged.Invoke(value); });
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 2.5 gives
    // -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::BindOperation(Component* target, const std::string& operation) {
    auto call = UiBinding::ValueOperation(target, operation);
    // The lambda holds its own copy of the call, as it outlives this function. The leading :: is
    // needed because plain Value would name the slider's own method.
    onValueChanged.Add([call](float v) { call(::Value(v)); });
}

void Slider::Drag(const Vector2& screen) {
    if (!IsInteractable()) return;
    // The handle's parent (or the fill's parent) is the area the value runs across.
    const GameObject* area = gameObject;
    if (RectTransform* h = handleRect.Get(); h && h->gameObject->Parent())
        area = h->gameObject->Parent();
    else if (RectTransform* f = fillRect.Get(); f && f->gameObject->Parent())
        area = f->gameObject->Parent();
    UiPlacement p;
    Vector2 local;
    if (!UiPlacement::Find(*area, p) || !p.FromScreen(screen, local)) return;
    Vector2 size = p.Size();
    // Position is measured from the area's lower left: with min.x = -100, width 200 and local.x =
    // 50, t is 150 / 200 = 0.75, or 0.25 once reversed. An area without extent gives 0.
    float t = Horizontal() ? (size.x > 0 ? (local.x - p.min.x) / size.x : 0.f)
                           : (size.y > 0 ? (local.y - p.min.y) / size.y : 0.f);
    t = std::clamp(t, 0.f, 1.f);
    SetNormalizedValue(Reversed() ? 1.f - t : t);
}

bool Slider::Move(const Vector2& d) {
    bool along = Horizontal() ? d.x != 0 : d.y != 0;
    // Moves across the slider's axis are left unused. A move along it returns true even at the end
    // of the range, where the value stays put.
    if (!along || !IsInteractable()) return false;
    // Without whole numbers a step is a tenth of the range, so 0 to 50 moves by 5.
    float step = wholeNumbers ? 1.f : (maxValue - minValue) * 0.1f;
    // Screen y points down; a slider's "up" is the bottom-to-top direction.
    float sign = Horizontal() ? d.x : -d.y;
    if (Reversed()) sign = -sign;
    SetValue(value + (sign > 0 ? step : -step));
    return true;
}

void Slider::UpdateVisuals(bool highlighted) {
    Selectable::UpdateVisuals(highlighted);
    float t = NormalizedValue();
    bool horizontal = Horizontal(), reversed = Reversed();
    int axis = horizontal ? 0 : 1;
    if (RectTransform* f = fillRect.Get()) {
        // Both anchors are rewritten on each update, so other values set on them are lost. At t =
        // 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed, and covers the full parent on
        // the other axis.
        f->anchorMin = Vector2(0.f);
        f->anchorMax = Vector2(1.f);
        if (reversed)
            f->anchorMin[axis] = 1.f - t;
        else
            f->anchorMax[axis] = t;
    }
    if (RectTransform* h = handleRect.Get()) {
        h->anchorMin = Vector2(0.f);
        h->anchorMax = Vector2(1.f);
        h->anchorMin[axis] = h->anchorMax[axis] = reversed ? 1.f - t : t;
    }
}
