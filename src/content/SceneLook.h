#pragma once
// The light of a scene that keeps one look from start to end (the garage, the intro, the bike
// menu, a checkpoint level): the sky, the ambient light, the fog and one sun. The rides change
// their look with the time of day instead (RideLighting).

#include "platform/engine/Math.h"
#include "platform/render/Color.h"

#include <optional>

class Light;

struct SceneLook {
    std::optional<Color> ambient; // none keeps the renderer's own
    Color sky;
    Color fog;
    float fogStart = 40, fogEnd = 300;
    Vector3 sunAngles{50, 0, 0}; // degrees, as Math::Euler takes them
    Color sun;
    float sunIntensity = 1;
};

// Sets the sky, the ambient light and the fog, and makes the scene's "Sun".
Light* LightScene(const SceneLook& look);
