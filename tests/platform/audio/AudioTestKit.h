#pragma once
// A scene with a listener, and clips of a known length, for the audio tests.

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>

// A mono tone of exactly `seconds` at a low rate (the tests only count time).
inline AudioClipPtr ToneClip(double seconds, const char* name = "tone", int rate = 1000) {
    std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(0.3f * static_cast<float>(i));
    return AudioClip::FromFloat(name, 1, rate, std::move(samples));
}

class AudioScene : public ::testing::Test {
protected:
    Engine engine;
    GameObject* ears = nullptr;
    AudioListener* listener = nullptr;

    void SetUp() override {
        ears = GameObject::Create("Audio Listener");
        listener = ears->AddComponent<AudioListener>();
    }
    AudioSystem& Audio() { return engine.System<AudioSystem>(); }
    AudioSource* Source(const char* name, AudioClipPtr clip, bool playOnAwake = false) {
        // Set up while inactive, the way a scene builds it, then switched on.
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->clip = std::move(clip);
        o->SetActive(true);
        return s;
    }
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }
    int Voices() { return Audio().Backend().VoiceCount(); }
};
