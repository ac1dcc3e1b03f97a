#pragma once
// The bike's running sound: a looping source on the bike whose pitch follows the speed of the
// BikeDrive on the same object. Its volume is the game's to set (the effects volume).

#include "platform/engine/GameObject.h"

#include <memory>

class AudioClip;
class AudioSource;
class BikeDrive;

class EngineAudio : public Component {
    PR_COMPONENT(EngineAudio, Component)
public:
    std::shared_ptr<AudioClip> engineClip;
    Ref<AudioSource> engineSource; // made at Awake when not set
    float minPitch = 0.7f;
    float maxPitch = 1.6f;

    void SetVolume(float volume);
    float Volume() const;

    void Awake() override;
    void Update() override;

private:
    Ref<BikeDrive> drive;
};
