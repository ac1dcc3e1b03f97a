/*
 * Builds the garage's controls out of the UiParts panels, labels and buttons and adds what the
 * garage needs on top: a bound operation, a focus frame, a title or a fill. The builders create
 * their objects under the given parent and return the part the caller goes on to use; no state is
 * kept here between calls. Modal puts a Card over a dim backdrop, while Action, Bar and Switch
 * hand their own size to MarkFocus.
 */
#include "content/garage/GarageUi.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace GarageUi {

using namespace UiParts;

void MarkFocus(Selectable* control, const Vector2& size) {
    FocusOutline::Add(control, size, Focus);
}

Button* Action(Transform* parent, const std::string& name, const std::string& caption, const Vector2& anchor,
               const Vector2& size, const Vector2& position, Component* target, const std::string& operation,
               std::vector<Value> args, const Vector4& colour, int fontSize) {
    Button* button = TextButton(parent, name, caption, anchor, size, position, colour, fontSize);
    // Without a target the button is still built and framed, but no operation is bound to it here.
    if (target) button->BindOperation(target, operation, std::move(args));
    MarkFocus(button, size);
    return button;
}

Transform* Card(Transform* parent, const std::string& name, const std::string& title, const Vector2& size,
                const Vector2& position) {
    Image* card = Panel(parent, name, Vector2(0.5f), size, position, UiParts::Card);
    Transform* t = &card->gameObject->transform;
    // A thin light band along the top edge gives the card its shape against the 3D scene.
    Panel(t, "Band", {0.5f, 1}, {size.x, 6}, {0, -3}, ButtonBlue)->raycastTarget = false;
    if (!title.empty())
        Label(t, "Title", title, {0.5f, 1}, {size.x - 40, 56}, {0, -44}, 34, TextAnchor::MiddleCenter, White,
              true);
    return t;
}

Transform* Modal(GameObject*& root, Transform* parent, const std::string& name, const std::string& title,
                 const Vector2& size) {
    // The caller gets two handles: the root, through this reference, shows or hides backdrop and
    // card together, and the returned card takes the content.
    root = GameObject::Create(name, parent);
    root->AddComponent<RectTransform>()->Stretch();
    Backdrop(&root->transform, "Dim", Dim);
    // Centred in the space under the top bar.
    return Card(&root->transform, "Card", title, size, {0, -32});
}

Slider* Bar(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
            const Vector2& position, float value) {
    Slider* slider = FillSlider(parent, name, anchor, size, position, value);
    MarkFocus(slider, size);
    return slider;
}

Toggle* Switch(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& position,
               bool on) {
    const Vector2 size{64, 36};
    Image* back = Panel(parent, name, anchor, size, position, ButtonGrey);
    auto* toggle = back->gameObject->AddComponent<Toggle>();
    Image* tick =
        Panel(&back->gameObject->transform, "Tick", Vector2(0.5f), {44, 20}, Vector2(0.f), TickGreen);
    // The tick lies over the switch, so it lets presses through to the back, which carries the
    // Toggle.
    tick->raycastTarget = false;
    toggle->graphic = tick;
    toggle->SetIsOnWithoutNotify(on);
    MarkFocus(toggle, size);
    return toggle;
}

Image* StatBar(Transform* parent, const std::string& name, const std::string& caption,
               const Vector2& position) {
    Label(parent, name + "Caption", caption, {0, 1}, {150, 30}, position, 20, TextAnchor::MiddleLeft, White,
          true);
    // The caption is 150 wide and centred on position, so it ends 75 to the right; the track is
    // 230 wide and centred at 190, so it starts right there (190 - 115 = 75).
    Image* track =
        Panel(parent, name + "Track", {0, 1}, {230, 16}, position + Vector2(190, 0), Vector4(0, 0, 0, 0.55f));
    track->raycastTarget = false;
    Image* fill = Backdrop(&track->gameObject->transform, name, Gold);
    fill->raycastTarget = false;
    fill->imageType = Image::ImageType::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::OriginLeft;
    // Starts empty; the caller sets the share to show, so 0.5 fills 115 of the 230 units.
    fill->fillAmount = 0;
    return fill;
}

} // namespace GarageUi
