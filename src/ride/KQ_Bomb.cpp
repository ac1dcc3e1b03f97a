/*
 * Drives the bomb's light and beep from one timer that counts from 0 to 1 per beep. Start finds
 * the ride handler among the parents and prepares a silent sound source and a dark light.
 * FixedUpdate then advances the timer while the handler reports the bomb as triggered.
 */
#include "ride/KQ_Bomb.h"

#include "core/TemplateSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceFactory.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/render/Light.h"
#include "ride/KQ_PlayerHandler.h"

PR_DESCRIBE(KQ_Bomb) {}

namespace {
// Beeps per second: 1 with a full gauge, 5 with an empty one.
constexpr float kBeepRateFull = 1, kBeepRateEmpty = 5;
// The light is on for the first half of each beep period and follows quickly.
constexpr float kLightOnShare = 0.5f;
// With a fixed step of 0.02 seconds the factor is 0.02 * 50 = 1, so the light reaches its target
// in a single step.
constexpr float kLightFollow = 50;
} // namespace

std::shared_ptr<AudioClip> KQ_Bomb::bombTimerAudioClip() {
    return TemplateSettings::Instance().bombTimerAudioClip;
}

void KQ_Bomb::Start() {
    handler = gameObject->GetComponentInParent<KQ_PlayerHandler>();
    AudioSourceOptions beep;
    beep.name = "Bomb Timer AudioSource";
    beep.clip = bombTimerAudioClip();
    beep.volume = 0.25f;
    beep.minDistance = beep.maxDistance = 0;
    beep.loop = false;
    beep.playNow = false;
    // The source is kept after each beep because FixedUpdate plays the same one again.
    beep.destroyWhenFinished = false;
    bombTimerAudioSource = AudioSourceFactory::Create(gameObject, beep);
    bombLight = gameObject->GetComponentInChildren<Light>();
    if (Light* light = bombLight.Get()) {
        light->SetEnabled(true);
        light->intensity = 0;
    }
}

void KQ_Bomb::FixedUpdate() {
    KQ_PlayerHandler* ride = handler.Get();
    if (!ride || !ride->bombTriggered) return;
    float step = Time::FixedDeltaTime();
    // The timer counts beep periods, not seconds. At a gauge of 50 the rate is 3, so a step of
    // 0.02 adds 0.06 and the beep comes on the 17th step, at 1.02.
    signalTimer += step * Math::Lerp(kBeepRateEmpty, kBeepRateFull, ride->bombHealth / 100.f);
    if (Light* light = bombLight.Get())
        light->intensity =
            Math::Lerp(light->intensity, signalTimer < kLightOnShare ? 1.f : 0.f, step * kLightFollow);
    if (signalTimer >= 1) {
        signalTimer = 0;
        if (AudioSource* source = bombTimerAudioSource.Get()) source->Play();
    }
}
