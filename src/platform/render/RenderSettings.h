#pragma once
// The look of the current environment: ambient light, distance fog and the sky colour that
// cameras clear to. A scene builder sets them; they return to the defaults whenever a scene
// is unloaded, so each environment starts from the same base.

#include "platform/render/Color.h"

struct RenderSettings {
    Color ambientLight{0.35f, 0.38f, 0.45f, 1.f};
    bool fog = false;
    Color fogColor{0.7f, 0.78f, 0.86f, 1.f};
    float fogStartDistance = 50.f;
    float fogEndDistance = 300.f;
    Color skyColor{0.52f, 0.72f, 0.92f, 1.f};

    // The settings in force in the running engine. With no engine alive: the defaults, in a
    // copy that forgets any change (logged).
    static RenderSettings& Active();
    static void Reset();
};
