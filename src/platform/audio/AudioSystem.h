#pragma once
// The engine's sound: keeps every source's playback clock, the listener's volume and pause, and
// hands the result to a backend each frame (after the cameras have moved).
//
// Backends: OpenAL Soft for windowed play, and a silent one for headless runs. When the sound
// device cannot be opened (no sound card) the system says so in one log line and goes on with
// the silent backend; the game behaves the same either way, it is only not heard.
//
// The windowed game picks OpenAL with SetDefaultBackend (or installs a configured system)
// before any source is created; everything else (tests, headless runs) gets the silent one.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemRegistry.h"

#include <memory>
#include <string>
#include <vector>

class AudioListener;
class AudioSource;
struct AudioVoice;

enum class AudioBackendKind { Null, OpenAL };

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    // `deviceName` picks an OpenAL output by name; empty takes the system's default.
    explicit AudioSystem(AudioBackendKind kind, const std::string& deviceName = {});
    ~AudioSystem() override;

    // The backend of systems created on first use (Engine::System<AudioSystem>()) in the
    // running engine; silent with no engine alive.
    static void SetDefaultBackend(AudioBackendKind kind);
    static AudioBackendKind DefaultBackend();

    AudioBackend& Backend() { return *backend; }
    const char* BackendName() const { return backend->Name(); }

    float ListenerVolume() const { return listenerVolume; }
    void SetListenerVolume(float volume);
    bool ListenerPaused() const { return listenerPaused; }
    void SetListenerPaused(bool paused) { listenerPaused = paused; }
    float GroupVolume(AudioGroup group) const;
    void SetGroupVolume(AudioGroup group, float volume);
    bool Suspended() const { return suspended; }
    void SetSuspended(bool held) { suspended = held; }
    // The listener that hears the game, or none.
    AudioListener* ActiveListener() const;

    // What `source` is heard at for a voice of scale `volumeScale`.
    float Gain(const AudioSource& source, float volumeScale = 1) const;
    // Inverse-distance fading: 1 up to `minDistance`, then minDistance / distance, held from
    // `maxDistance` on.
    static float DistanceAttenuation(float distance, float minDistance, float maxDistance);

    void Render() override;

    // Used by sources and listeners.
    void Track(AudioSource* source);
    void StopVoice(AudioVoice& voice);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

private:
    // Advances a source's clocks by a frame; true when something stopped because it ended.
    bool Advance(AudioSource& source);
    void Sync(AudioSource& source);
    VoiceParams ParamsFor(const AudioSource& source, const AudioVoice& voice) const;
    // Gain, for a listener already looked up (none: silent).
    float GainFor(const AudioSource& source, float volumeScale, const AudioListener* listener) const;

    std::unique_ptr<AudioBackend> backend;
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioListener>> listeners;
    float listenerVolume = 1;
    bool listenerPaused = false;
    float groupVolumes[2] = {1, 1}; // by AudioGroup
    bool suspended = false;
};
