/*
 * Awake records the resting position, Animate jumps the label to its offset start and Update eases
 * it back, with elapsed as both clock and running flag.
 */
#include "platform/racing/LabelSlide.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>

PR_DESCRIBE(LabelSlide) {
    type.Operation("Animate", &LabelSlide::Animate);
    type.Operation("GetNumber", &LabelSlide::GetNumber);
}

void LabelSlide::Awake() {
    rect = GetComponent<RectTransform>();
    if (RectTransform* r = rect.Get()) home = r->anchoredPosition;
}

void LabelSlide::Animate() {
    RectTransform* r = rect.Get();
    if (!r) return; // not an interface element: nothing to move
    elapsed = 0;
    r->anchoredPosition = home + from;
}

void LabelSlide::Update() {
    RectTransform* r = rect.Get();
    if (elapsed < 0 || !r) return;
    elapsed += Time::UnscaledDeltaTime();
    // With no delay and duration 0.35, 0.175 s gives t = 0.5, eased 0.875, an eighth of the way
    // left. A zero duration lands at once.
    float t = duration > 0 ? std::clamp((elapsed - delay) / duration, 0.f, 1.f) : 1.f;
    float eased = 1 - (1 - t) * (1 - t) * (1 - t); // fast in, soft landing
    r->anchoredPosition = home + from * (1 - eased);
    if (t >= 1) elapsed = -1;
}
