#pragma once
// Adds a ready-made audio source to an object, the way the vehicle package and the ride's
// handlers create theirs: on a child object named after the sound, set up in one call.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioGroup.h"

#include <optional>
#include <string>

class AudioSource;
class GameObject;

struct AudioSourceOptions {
    std::string name = "Audio Source";
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    // A range of 0 to 0 makes a plain stereo sound; any other range a positional one.
    float minDistance = 0;
    float maxDistance = 0;
    std::optional<float> spatialBlend; // overrides the choice above
    bool loop = false;
    bool playNow = false;
    bool destroyWhenFinished = false;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    AudioGroup group = AudioGroup::Effects;
};

class AudioSourceFactory {
public:
    // The new source, on a child of `owner` placed at the owner's position; none (logged) without
    // an owner. A sound that should play now and then go, but has no clip, goes at once.
    static AudioSource* Create(GameObject* owner, const AudioSourceOptions& options);
};
