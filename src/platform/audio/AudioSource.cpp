/*
 * Keeps the voices of one source: at most one for its clip, plus a list of one-shots. Play and
 * PlayOneShot only record a voice and enter the source in the AudioSystem's list; the system's
 * Render later starts it on the backend, moves its time and removes it when it ends. Stop,
 * disabling and destruction all go through ReleaseAll. One `paused` flag holds the clip and the
 * one-shots together.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <algorithm>

PR_DESCRIBE(AudioSource) {
    type.Operation("Play", &AudioSource::Play);
    type.Operation("Pause", &AudioSource::Pause);
    type.Operation("UnPause", &AudioSource::UnPause);
    type.Operation("Stop", &AudioSource::Stop);
    type.Property("isPlaying", &AudioSource::IsPlaying);
    type.Property("volume", &AudioSource::volume);
    type.Property("pitch", &AudioSource::pitch);
    type.Property("loop", &AudioSource::loop);
    type.Property("mute", &AudioSource::mute);
    type.Property("group", &AudioSource::group, {"Effects", "Music"});
}

AudioSystem* AudioSource::System() const {
    return gameObject ? &gameObject->GetEngine().System<AudioSystem>() : nullptr;
}

void AudioSource::OnEnable() {
    // Calls StartClip rather than Play, so a source without a clip stays quiet here and logs
    // nothing.
    if (playOnAwake && clip) StartClip();
}

void AudioSource::OnDisable() {
    ReleaseAll();
}

void AudioSource::OnDestroy() {
    ReleaseAll();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Plain("audio source on '", gameObject ? gameObject->GetName() : "?",
                   "' is disabled and cannot play");
        return;
    }
    if (!clip) {
        if (!reportedNoClip)
            Log::Error("audio source on '", gameObject->GetName(), "' was asked to play but has no clip");
        // Logged once per source, so a call repeated every frame does not flood the log.
        reportedNoClip = true;
        return;
    }
    // A paused clip resumes where it was, like a player's pause button.
    if (paused && main && main->clip == clip) {
        paused = false;
        return;
    }
    // Also reached when only one-shots are paused; StartClip clears the shared flag, so they go on
    // too.
    StartClip();
}

void AudioSource::StartClip() {
    AudioSystem* system = System();
    if (!system) return;
    // The old voice goes back first, because overwriting `main` would lose its backend id.
    if (main) system->StopVoice(*main);
    main = AudioVoice{};
    main->clip = clip;
    // Advance adds no time in this frame, so the clip is first heard from 0.
    main->startFrame = gameObject->GetEngine().time.frameCount;
    paused = false;
    system->Track(this);
}

void AudioSource::Pause() {
    // A source with no voices cannot be paused, so one-shots played later are not held by an
    // earlier Pause.
    if (main || !oneShots.empty()) paused = true;
}

void AudioSource::UnPause() {
    paused = false;
}

void AudioSource::Stop() {
    ReleaseAll();
}

// Works without a sound system and when called twice, as on disable and then destroy. The source
// stays in the system's list until the next Render sweeps it out.
void AudioSource::ReleaseAll() {
    AudioSystem* system = gameObject ? gameObject->GetEngine().FindSystem<AudioSystem>() : nullptr;
    if (system) {
        if (main) system->StopVoice(*main);
        for (AudioVoice& v : oneShots)
            system->StopVoice(v);
    }
    main.reset();
    oneShots.clear();
    paused = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Error("audio source on '", gameObject ? gameObject->GetName() : "?",
                   "': PlayOneShot was called without a clip");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Plain("audio source on '", gameObject ? gameObject->GetName() : "?",
                   "' is disabled and cannot play");
        return;
    }
    AudioSystem* system = System();
    if (!system) return;
    // Too many at once: the oldest gives way.
    if (static_cast<int>(oneShots.size()) >= MaxOneShots) {
        // New voices are appended, so the front is the oldest: the 33rd one-shot replaces the
        // first. It is stopped before the erase discards its backend id.
        system->StopVoice(oneShots.front());
        oneShots.erase(oneShots.begin());
    }
    AudioVoice v;
    v.clip = oneShot;
    // Negative and NaN scales become 0; there is no upper limit.
    v.volumeScale = std::max(0.f, volumeScale);
    v.startFrame = gameObject->GetEngine().time.frameCount;
    // `paused` is left alone, so a one-shot added to a paused source waits for UnPause.
    oneShots.push_back(std::move(v));
    system->Track(this);
}

bool AudioSource::IsPlaying() const {
    return !paused && (main.has_value() || !oneShots.empty());
}

float AudioSource::PlaybackTime() const {
    return main ? static_cast<float>(main->time) : 0.f;
}

void AudioSource::SetPlaybackTime(float seconds) {
    if (!main || !main->clip) return;
    if (!(seconds >= 0)) seconds = 0; // also catches NaN
    // Seeking to 12 seconds in a 10 second clip lands on 10, where the next advance ends it or, if
    // it loops, wraps it.
    main->time = std::min<double>(seconds, main->clip->Length());
    // The backend moves at the next Sync; a voice not yet started simply starts at the new time.
    main->seek = true;
}

float AudioSource::EffectiveGain() const {
    AudioSystem* system = gameObject ? gameObject->GetEngine().FindSystem<AudioSystem>() : nullptr;
    // Pausing does not lower this: a held source still reports its gain.
    return system ? system->Gain(*this) : 0.f;
}
