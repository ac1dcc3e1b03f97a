#pragma once
// Sound pieces for the settings tests: a tone long enough to keep playing through a test, and
// a sound manager object made the way scenes make it (two sources, the click).

#include "core/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

#include <string>
#include <vector>

// `seconds` of a quiet square wave.
inline AudioClipPtr Tone(const std::string& name, float seconds = 5) {
    std::vector<int16_t> samples(static_cast<size_t>(8000 * seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 20) % 2 ? 800 : -800;
    return AudioClip::FromInt16(name, 1, 8000, std::move(samples));
}

inline SoundManager* MakeSoundManager(Engine& engine, const std::string& name = "SoundManager") {
    engine.BeginBatch();
    GameObject* root = GameObject::Create(name);
    auto* effects = GameObject::Create("Effects", &root->transform)->AddComponent<AudioSource>();
    effects->playOnAwake = false;
    auto* music = GameObject::Create("Music", &root->transform)->AddComponent<AudioSource>();
    music->playOnAwake = false;
    auto* sounds = root->AddComponent<SoundManager>();
    sounds->soundsAudioSource = effects;
    sounds->bgAudioSource = music;
    sounds->buttonClickClip = Tone("click");
    engine.EndBatch();
    return sounds;
}

// One-shots started on the effects source since it was last stopped (the clicks).
inline int Clicks(SoundManager* sounds) {
    return sounds->soundsAudioSource->OneShotCount();
}
