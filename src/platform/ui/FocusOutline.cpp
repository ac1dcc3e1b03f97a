/*
 * Builds a hidden frame of four thin images under a control, then shows or hides it in each late
 * update by comparing that control with the one UiSystem reports as focused. Add creates the frame
 * and links both references; without a frame the component does nothing.
 */
#include "platform/ui/FocusOutline.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

PR_DESCRIBE(FocusOutline) {
    type.Property("shown", &FocusOutline::Shown);
}

FocusOutline* FocusOutline::Add(Selectable* control, const Vector2& size, const Vector4& colour) {
    if (!control) return nullptr;
    control->colors.highlighted = Vector4(1.35f, 1.35f, 1.35f, 1.f);
    control->colors.pressed = Vector4(0.7f, 0.7f, 0.7f, 1.f);
    GameObject* frame = GameObject::Create("FocusFrame", &control->gameObject->transform);
    frame->AddComponent<RectTransform>()->Stretch();
    // Four edges a little outside the control.
    constexpr float W = 4, Gap = 3;
    // The top and bottom edges also cover the corners, so the side edges are shorter: a 100 × 40
    // control gets edges of 114 × 4 and 4 × 46, each centred 5 units outside it.
    const struct {
        Vector2 anchor, size, position;
    } sides[] = {
        {{0.5f, 1}, {size.x + 2 * (W + Gap), W}, {0, Gap + W / 2}},
        {{0.5f, 0}, {size.x + 2 * (W + Gap), W}, {0, -Gap - W / 2}},
        {{0, 0.5f}, {W, size.y + 2 * Gap}, {-Gap - W / 2, 0}},
        {{1, 0.5f}, {W, size.y + 2 * Gap}, {Gap + W / 2, 0}},
    };
    for (const auto& s : sides) {
        GameObject* edge = GameObject::Create("Edge", &frame->transform);
        edge->AddComponent<RectTransform>()->SetAnchored(s.anchor, s.size, s.position);
        Image* image = edge->AddComponent<Image>();
        image->color = colour;
        // The edges are decoration and must not take pointer hits meant for controls.
        image->raycastTarget = false;
    }
    frame->SetActive(false);
    auto* outline = control->gameObject->AddComponent<FocusOutline>();
    outline->control = control;
    outline->frame = frame;
    return outline;
}

bool FocusOutline::Shown() const {
    GameObject* f = frame.Get();
    return f && f->ActiveSelf();
}

void FocusOutline::LateUpdate() {
    GameObject* f = frame.Get();
    if (!f) return;
    Selectable* focused = UiSystem::Get().Focused();
    const bool shown = focused && focused == control.Get();
    // SetActive is called only when the state changes, not on every update.
    if (f->ActiveSelf() != shown) f->SetActive(shown);
}

void FocusOutline::OnDisable() {
    if (GameObject* f = frame.Get()) f->SetActive(false);
}
