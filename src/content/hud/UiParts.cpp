/*
 * Supplies the building blocks for HUD screens, each adding to the one before: Element makes a
 * placed object, Panel puts an Image on it, Label a Text, and TextButton joins a panel, a Button
 * and a label. Backdrop is the exception, filling its parent instead of taking a size. The
 * functions keep no state; whatever they create belongs to the parent's hierarchy, and callers get
 * a plain pointer for further setup.
 */
#include "content/hud/UiParts.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace UiParts {

GameObject* Element(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
                    const Vector2& position, const Vector2& pivot) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->pivot = pivot;
    rect->SetAnchored(anchor, size, position);
    return o;
}

// The image's raycastTarget is left at its default, so a caller that wants touches to pass through
// must turn it off, as FillSlider does for its fill.
Image* Backdrop(Transform* parent, const std::string& name, const Vector4& colour) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    auto* image = o->AddComponent<Image>();
    image->color = colour;
    return image;
}

Image* Panel(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
             const Vector2& position, const Vector4& colour) {
    auto* image = Element(parent, name, anchor, size, position)->AddComponent<Image>();
    image->color = colour;
    return image;
}

// The Slider sits on the track's object, with a fill area over the full track and the fill inside
// it. There is no handle.
Slider* FillSlider(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
                   const Vector2& position, float value, float trackAlpha) {
    Image* track = Panel(parent, name, anchor, size, position, Vector4(0, 0, 0, trackAlpha));
    auto* slider = track->gameObject->AddComponent<Slider>();
    GameObject* area = GameObject::Create("Fill Area", &track->gameObject->transform);
    area->AddComponent<RectTransform>()->Stretch();
    Image* fill = Backdrop(&area->transform, "Fill", ButtonBlue);
    fill->raycastTarget = false;
    slider->fillRect = fill->GetComponent<RectTransform>();
    // The fill is attached before the value is set, and the quiet setter keeps this starting value
    // from counting as a change by the user.
    slider->SetValueWithoutNotify(value);
    return slider;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, const Vector2& anchor,
            const Vector2& size, const Vector2& position, int fontSize, TextAnchor alignment,
            const Vector4& colour, bool bold) {
    auto* label = Element(parent, name, anchor, size, position)->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->fontStyle = bold ? Text::FontStyle::Bold : Text::FontStyle::Normal;
    label->wrap = false;
    // Keeps a caption from catching the press meant for the button under it.
    label->raycastTarget = false;
    label->color = colour;
    return label;
}

// The Button shares its object with the background image, so components or marks added to the
// returned button's object sit on the button itself. The caption's box is as large as the button
// and does not wrap, so long words run past the edges; it is white whatever `colour` is.
Button* TextButton(Transform* parent, const std::string& name, const std::string& caption,
                   const Vector2& anchor, const Vector2& size, const Vector2& position, const Vector4& colour,
                   int fontSize) {
    Image* back = Panel(parent, name, anchor, size, position, colour);
    auto* button = back->gameObject->AddComponent<Button>();
    Label(&back->gameObject->transform, "Label", caption, Vector2(0.5f), size, Vector2(0.f), fontSize,
          TextAnchor::MiddleCenter, White, true);
    return button;
}

} // namespace UiParts
