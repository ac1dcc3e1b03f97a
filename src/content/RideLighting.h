#pragma once
// The light of a ride. The gameplay handler's day-or-night variant picks one of three looks:
// the sky colour, the sun and the ambient light, the fog, whether the street lamps and the lit
// windows glow, and whether it rains. The look is applied once, before the ride's first frame.

#include "platform/engine/Engine.h"
#include "platform/render/Color.h"
#include "ride/KQ_GamePlayHandler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Camera;
class Light;
class Material;
class ParticleSystem;

struct RideLook {
    Color sky, fog, ambient, sun;
    float sunIntensity = 1.1f;
    float sunPitch = 50; // degrees above the horizon
    bool fogOn = false;  // without fog only the draw distance's haze hides the far end
    float fogStart = 40, fogEnd = 300;
    bool lampsLit = false;
    bool raining = false;
};

class RideLighting : public Component {
    PR_COMPONENT(RideLighting, Component)
public:
    using DayOrNight = KQ_GamePlayHandler::DayOrNight;

    RideLook day, night, rainy;
    Ref<Light> sun;
    // Sees no further than the fog lets anything through: what lies beyond would be drawn in
    // the fog's colour only, at the cost of a longer frame. Its own far plane holds without fog.
    Ref<Camera> camera;
    Ref<ParticleSystem> rain;
    // Objects with this tag are shown only while the lamps are lit (lamp glows, pools of light).
    std::string lampTag;
    // Materials that glow while the lamps are lit, each with its glow.
    struct Glow {
        std::shared_ptr<Material> material;
        Color emission;
    };
    std::vector<Glow> glows;

    // The look of a variant; a variant without one of its own (snow) is lit as the day.
    const RideLook& LookOf(DayOrNight variant) const;
    void Apply(DayOrNight variant);

    void Start() override;

private:
    static constexpr float kBeyondFog = 10;
    std::optional<float> clearFarPlane; // the camera's far plane before any fog
};
