/*
 * Puts one look on the render settings, the camera, the sun, the lamps, the glowing materials and
 * the rain. Start reads the variant from the ride handler, or takes the day when there is none,
 * and hands it to Apply, which gets the look from LookOf and writes it out. Apply can run again
 * with another variant: all it carries over is the camera's first far plane.
 */
#include "content/RideLighting.h"

#include "platform/engine/Math.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>

PR_DESCRIBE(RideLighting) {}

const RideLook& RideLighting::LookOf(DayOrNight variant) const {
    switch (variant) {
    case DayOrNight::Night:
        return night;
    case DayOrNight::Rainy:
        return rainy;
    case DayOrNight::Day:
        return day;
    case DayOrNight::Snowy:
        break;
    }
    // Snow breaks out of the switch to here, and a value outside the enum falls through to the
    // same fallback.
    Log::Error("RideLighting on '", gameObject->GetName(), "': no look for variant ",
               static_cast<int>(variant), "; lighting the ride as the day");
    return day;
}

void RideLighting::Start() {
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    if (!ride)
        Log::Error("RideLighting on '", gameObject->GetName(),
                   "': the scene has no ride; lighting it as the day");
    Apply(ride ? ride->dayOrNight : DayOrNight::Day);
}

void RideLighting::Apply(DayOrNight variant) {
    const RideLook& look = LookOf(variant);
    RenderSettings& settings = RenderSettings::Active();
    settings.skyColor = look.sky;
    settings.fog = look.fogOn;
    settings.fogColor = look.fog;
    settings.fogStartDistance = look.fogStart;
    settings.fogEndDistance = look.fogEnd;
    settings.ambientLight = look.ambient;
    if (Camera* c = camera.Get()) {
        // Kept once, before the first shortening, so a later look without fog gets the full
        // distance back.
        if (!clearFarPlane) clearFarPlane = c->farClipPlane;
        // A fogEnd of 300 cuts the view at 310, but a camera that already stops at 200 stays at
        // 200.
        c->farClipPlane = look.fogOn ? std::min(*clearFarPlane, look.fogEnd + kBeyondFog) : *clearFarPlane;
    }
    if (Light* s = sun.Get()) {
        s->color = look.sun;
        s->intensity = look.sunIntensity;
        s->transform->SetRotation(Math::Euler(look.sunPitch, -30, 0));
    }
    // Every lamp of the scene, shown or hidden, road piece copies included.
    if (!lampTag.empty()) {
        // Collected first and switched afterwards, so nothing a switch sets off can disturb the
        // list being walked.
        std::vector<Ref<GameObject>> lamps;
        for (auto& object : gameObject->GetEngine().Objects())
            if (!object->IsDestroyPending() && object->CompareTag(lampTag)) lamps.emplace_back(object.get());
        for (auto& lamp : lamps)
            if (GameObject* l = lamp.Get()) l->SetActive(look.lampsLit);
    }
    for (const Glow& g : glows)
        if (g.material) g.material->SetEmission(look.lampsLit ? g.emission : Color::Clear());
    if (ParticleSystem* shower = rain.Get()) {
        if (look.raining)
            shower->Play();
        else
            shower->Stop(true);
    }
}
