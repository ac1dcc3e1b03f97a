#pragma once
// A component that plays clips: its own clip (Play, Pause, UnPause, Stop) and any number of
// overlapping one-shots. Settings are plain fields read every frame, so a change takes effect
// at once. Playback time runs in real (unscaled) time, like sound does.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioGroup.h"
#include "platform/audio/AudioVoice.h"
#include "platform/engine/Component.h"

#include <optional>
#include <vector>

class AudioSystem;

class AudioSource : public Component {
    PR_COMPONENT(AudioSource, Component)
public:
    AudioClipPtr clip;
    float volume = 1; // 0..1; values outside are taken as the nearest end
    float pitch = 1;  // playback rate, 0..3 (0 holds the sound where it is)
    bool loop = false;
    bool playOnAwake = true; // plays `clip` whenever the source becomes enabled
    float spatialBlend = 0;  // 0 plain stereo, 1 fully positional
    float minDistance = 1;   // full volume up to here …
    float maxDistance = 500; // … then fading with distance, no further beyond here
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    bool mute = false;
    AudioGroup group = AudioGroup::Effects; // whose volume it follows, whatever it ignores
    // Destroys the source's object once something played and nothing plays any more.
    bool destroyWhenFinished = false;

    // Starts `clip` from the beginning; a paused source resumes where it was instead.
    void Play();
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `oneShot` once over whatever plays on this source.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

    // The clip or a one-shot plays (a source held by the listener's pause still counts).
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    // Seconds into the clip; 0 when it does not play.
    float PlaybackTime() const;
    void SetPlaybackTime(float seconds);
    int OneShotCount() const { return static_cast<int>(oneShots.size()); }
    // What the source is heard at right now: volume, its group's volume, listener volume (unless
    // ignored) and distance.
    float EffectiveGain() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr int MaxOneShots = 32;

private:
    friend class AudioSystem;
    AudioSystem* System() const;
    void StartClip();
    void ReleaseAll();

    std::optional<AudioVoice> main;
    std::vector<AudioVoice> oneShots;
    bool paused = false;
    bool tracked = false; // in the audio system's list of sources with voices
    bool reportedNoClip = false;
};
