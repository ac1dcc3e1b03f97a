#pragma once
// Building blocks of what the ad SDK stand-ins draw over the game: a canvas of its own above
// every game canvas that survives scene loads, panels, labels and buttons.

#include "platform/engine/MathTypes.h"

#include <string>

class Button;
class GameObject;
class Text;

namespace AdOverlay {
// Drawing order of the stand-ins' canvases, above any the game uses.
constexpr int BannerOrder = 30000;
constexpr int FullScreenOrder = 31000;
constexpr int DebuggerOrder = 32000;

// A root canvas that survives scene loads.
GameObject* MakeCanvas(const std::string& name, int sortingOrder);
// An element at `anchor` of its parent (pivot there too), `size` big, its pivot `offset` away.
GameObject* MakeElement(GameObject* parent, const std::string& name, const Vector2& anchor,
                        const Vector2& size, const Vector2& offset = Vector2(0.f));
// An element stretched over its parent, with a flat colour that catches the pointer.
GameObject* MakePanel(GameObject* parent, const std::string& name, const Vector4& color);
// A text stretched over `parent`, not catching the pointer.
Text* MakeLabel(GameObject* parent, const std::string& text, int fontSize, const Vector4& color);
// A button with a label, `size` big, centred `offset` from the parent's `anchor`.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                   const Vector2& anchor, const Vector2& size, const Vector2& offset = Vector2(0.f));
} // namespace AdOverlay
