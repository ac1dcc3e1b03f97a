/*
 * Ties the pitch of a looping source to how fast the bike goes, recomputed each frame. Awake
 * caches the drive and creates a source if none was assigned; without either of them, Update
 * leaves the pitch alone.
 */
#include "platform/bike/EngineAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeDrive.h"

#include <algorithm>

PR_DESCRIBE(EngineAudio) {
    type.Property("volume", &EngineAudio::Volume);
}

void EngineAudio::Awake() {
    drive = GetComponent<BikeDrive>();
    if (!engineSource) {
        auto* source = gameObject->AddComponent<AudioSource>();
        source->clip = engineClip;
        source->loop = true;
        source->spatialBlend = 0;
        source->playOnAwake = static_cast<bool>(engineClip);
        engineSource = source;
    }
}

void EngineAudio::SetVolume(float volume) {
    if (AudioSource* s = engineSource.Get()) s->volume = volume;
}

float EngineAudio::Volume() const {
    AudioSource* s = engineSource.Get();
    return s ? s->volume : 0.f;
}

void EngineAudio::Update() {
    AudioSource* s = engineSource.Get();
    BikeDrive* d = drive.Get();
    if (!s || !d || d->maxSpeed <= 0) return;
    float t = std::clamp(d->CurrentSpeed() / d->maxSpeed, 0.f, 1.f);
    // Linear blend: with the default 0.7 and 1.6, half of maxSpeed gives 0.7 + 0.9 * 0.5 = 1.15.
    s->pitch = minPitch + (maxPitch - minPitch) * t;
}
