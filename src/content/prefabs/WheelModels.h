#pragma once
// The bikes' wheel models, one per style of the garage's wheel catalogue: a black tyre of the
// same size (0.33 units in radius, across the x axis) around each style's own rim and spokes.

#include "platform/engine/Prefab.h"
#include "platform/render/Color.h"

#include <string>

class GameObject;
class Transform;

namespace Prefabs {

enum class WheelStyle { Spoked, TriSpoke, Disc, Neon, Racing };
inline constexpr int WheelStyleCount = 5;
inline constexpr float WheelModelRadius = 0.33f;
// The styles in the garage's wheel catalogue, by position: the bikes' own first.
inline constexpr WheelStyle CatalogueStyles[] = {WheelStyle::Spoked, WheelStyle::TriSpoke, WheelStyle::Neon,
                                                 WheelStyle::Disc, WheelStyle::Racing};

const std::string& WheelStyleName(WheelStyle style);
// The colour of the style's rim and spokes.
Color WheelStyleColour(WheelStyle style);
// The model built under `parent` (the bikes build their own first wheels this way).
GameObject* BuildWheelModel(WheelStyle style, Transform* parent);
Prefab WheelModel(WheelStyle style);

} // namespace Prefabs
