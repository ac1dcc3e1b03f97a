#pragma once
// The building blocks the ride's screens are laid out with (1280 x 720 design units, y up):
// elements, flat panels, labels and text buttons.

#include "platform/engine/Math.h"
#include "platform/ui/TextAnchor.h"

#include <string>

class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;

namespace UiParts {

inline const Vector4 White{1, 1, 1, 1};
inline const Vector4 Gold{1, 0.84f, 0.25f, 1};
inline const Vector4 Dim{0, 0, 0, 0.6f};
inline const Vector4 Card{0.07f, 0.09f, 0.15f, 0.94f};
inline const Vector4 ButtonBlue{0.16f, 0.45f, 0.85f, 1};
inline const Vector4 ButtonGrey{0.3f, 0.33f, 0.4f, 1};

// An element anchored at `anchor` of its parent, `size` big, its pivot `position` from there.
GameObject* Element(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
                    const Vector2& position, const Vector2& pivot = Vector2(0.5f));
// A flat colour over the whole parent (a dimmed backdrop that also catches the pointer).
Image* Backdrop(Transform* parent, const std::string& name, const Vector4& colour);
Image* Panel(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
             const Vector2& position, const Vector4& colour);
Text* Label(Transform* parent, const std::string& name, const std::string& text, const Vector2& anchor,
            const Vector2& size, const Vector2& position, int fontSize, TextAnchor alignment,
            const Vector4& colour = White, bool bold = false);
// A slider drawn as a dark track filled in blue from the left, at `value` (0 to 1).
Slider* FillSlider(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
                   const Vector2& position, float value, float trackAlpha = 0.55f);
// A coloured button with a centred caption (the child "Label").
Button* TextButton(Transform* parent, const std::string& name, const std::string& caption,
                   const Vector2& anchor, const Vector2& size, const Vector2& position,
                   const Vector4& colour = ButtonBlue, int fontSize = 26);

} // namespace UiParts
