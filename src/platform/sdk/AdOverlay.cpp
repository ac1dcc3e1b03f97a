/*
 * Builds small trees of UI objects in code, each function creating one object, giving it its
 * components and returning the object or the component the caller goes on to use. A caller starts
 * with MakeCanvas and passes the result, or an element made under it, as `parent` to the others.
 * The parent is dereferenced at once and must not be null.
 */
#include "platform/sdk/AdOverlay.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace AdOverlay {

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    // Needs a running engine, since the canvas is registered with the current one to outlive scene
    // changes.
    Engine::Current().DontDestroyOnLoad(o);
    return o;
}

GameObject* MakeElement(GameObject* parent, const std::string& name, const Vector2& anchor,
                        const Vector2& size, const Vector2& offset) {
    GameObject* o = GameObject::Create(name, &parent->transform);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchored(anchor, size, offset);
    // The pivot takes the same fractions as the anchor, so an element at a corner lies inside its
    // parent: with anchor (1, 1) and no offset, its own (1, 1) corner sits on the parent's.
    rect->pivot = anchor;
    return o;
}

GameObject* MakePanel(GameObject* parent, const std::string& name, const Vector4& color) {
    GameObject* o = GameObject::Create(name, &parent->transform);
    o->AddComponent<RectTransform>()->Stretch();
    o->AddComponent<Image>()->color = color;
    return o;
}

Text* MakeLabel(GameObject* parent, const std::string& text, int fontSize, const Vector4& color) {
    GameObject* o = GameObject::Create("Label", &parent->transform);
    o->AddComponent<RectTransform>()->Stretch();
    Text* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    // The label covers its whole parent. If it took the pointer, it would stand between the mouse
    // and the button background beneath it.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                   const Vector2& anchor, const Vector2& size, const Vector2& offset) {
    GameObject* o = GameObject::Create(name, &parent->transform);
    o->AddComponent<RectTransform>()->SetAnchored(anchor, size, offset);
    Image* back = o->AddComponent<Image>();
    back->color = Vector4(0.95f, 0.95f, 0.95f, 1.f);
    Button* b = o->AddComponent<Button>();
    // The button tints this image, so the highlight colour below shows on the background and not
    // on the label.
    b->targetGraphic = back;
    // Gold under the keyboard focus or the mouse, so that a keyboard player sees which control
    // Enter presses.
    b->colors.highlighted = Vector4(1.f, 0.78f, 0.2f, 1.f);
    MakeLabel(o, label, 24, Vector4(0.1f, 0.1f, 0.1f, 1.f));
    return b;
}

} // namespace AdOverlay
