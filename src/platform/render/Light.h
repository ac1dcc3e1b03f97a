#pragma once
// A light. The strongest enabled directional light lights the scene (with the environment's
// ambient colour). Point and spot lights are lamps: head, brake and signal lamps, street
// lights, the bomb's blinker. They light nothing and are drawn as glows whose brightness is
// colour × intensity, so the game dims and blinks them through `intensity`.

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

class Renderer;
template <typename T> class RenderRegistry;

enum class LightType { Directional, Point, Spot };
// Kept for the game's settings; every lamp is drawn the same way.
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };

class Light : public Component {
    PR_COMPONENT(Light, Component)
public:
    explicit Light(LightType type = LightType::Directional, const Color& color = Color::White(),
                   float intensity = 1.f);
    ~Light() override;

    LightType type;
    Color color;
    float intensity;
    float range = 10.f;
    float glowSize = 0.5f; // world size of a lamp's glow at intensity 1
    LightRenderMode renderMode = LightRenderMode::Auto;
    unsigned cullingMask = 0xFFFFFFFFu;

    bool IsLamp() const { return type != LightType::Directional; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry<Light>;
    Renderer* renderSystem = nullptr;
    int renderSlot = -1;
};
