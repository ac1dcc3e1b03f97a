/*
 * Writes a fixed look into the active render settings, then creates a directional light to match
 * and returns it. Fog is switched on for every look, and each call creates another "Sun" object.
 */
#include "content/SceneLook.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

Light* LightScene(const SceneLook& look) {
    RenderSettings& settings = RenderSettings::Active();
    if (look.ambient) settings.ambientLight = *look.ambient;
    settings.skyColor = look.sky;
    settings.fog = true;
    settings.fogColor = look.fog;
    settings.fogStartDistance = look.fogStart;
    settings.fogEndDistance = look.fogEnd;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetRotation(Math::Euler(look.sunAngles));
    return sun->AddComponent<Light>(LightType::Directional, look.sun, look.sunIntensity);
}
