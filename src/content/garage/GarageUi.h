#pragma once
// The garage's interface pieces on top of the ride's building blocks (UiParts): buttons whose
// focus shows as a gold frame, cards, lock overlays, stat bars and sliders.

#include "content/hud/UiParts.h"
#include "platform/engine/TypeInfo.h"

#include <string>
#include <vector>

class Button;
class Component;
class GameObject;
class Image;
class Selectable;
class Slider;
class Text;
class Toggle;
class Transform;

namespace GarageUi {

inline const Vector4 Focus{1, 0.8f, 0.1f, 1};
inline const Vector4 ButtonGreen{0.2f, 0.62f, 0.3f, 1};
inline const Vector4 ButtonRed{0.78f, 0.24f, 0.2f, 1};
inline const Vector4 ButtonOrange{0.92f, 0.52f, 0.12f, 1};
inline const Vector4 TickGreen{0.35f, 0.9f, 0.35f, 1};
inline const Vector4 Lock{0.02f, 0.03f, 0.06f, 0.92f};

// Makes a control's focus plain to see: a brighter tint under the pointer and the focus, and a
// gold frame `size` big (the control's own size) while it has the focus.
void MarkFocus(Selectable* control, const Vector2& size);

// A text button with a visible focus that runs `operation` of `target` when clicked.
Button* Action(Transform* parent, const std::string& name, const std::string& caption, const Vector2& anchor,
               const Vector2& size, const Vector2& position, Component* target, const std::string& operation,
               std::vector<Value> args = {}, const Vector4& colour = UiParts::ButtonBlue, int fontSize = 26);

// A card: a rounded-looking panel with a title at its top.
Transform* Card(Transform* parent, const std::string& name, const std::string& title, const Vector2& size,
                const Vector2& position = Vector2(0.f));

// A modal panel: a dim backdrop that catches the pointer and a card on it. Returns the card.
Transform* Modal(GameObject*& root, Transform* parent, const std::string& name, const std::string& title,
                 const Vector2& size);

// A slider over a dark track with a blue fill, from 0 to 1, at `value`.
Slider* Bar(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
            const Vector2& position, float value);

// An on/off switch with a tick.
Toggle* Switch(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& position,
               bool on);

// A horizontal fill bar (a stat of the vehicle on display) on a dark track; returns the fill.
Image* StatBar(Transform* parent, const std::string& name, const std::string& caption,
               const Vector2& position);

} // namespace GarageUi
