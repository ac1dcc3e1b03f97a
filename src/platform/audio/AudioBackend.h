#pragma once
// What the audio system asks of a sound output. The system keeps every source's playback clock
// itself (so "is playing" answers the same with or without a sound card); a backend only makes
// the voices audible and follows the gain, pitch and position it is given each frame.

#include "platform/audio/AudioClip.h"
#include "platform/engine/MathTypes.h"

#include <cstdint>

// How one voice should sound this frame.
struct VoiceParams {
    float gain = 1;  // final linear gain, listener and distance already applied
    float pitch = 1; // playback rate, > 0
    bool loop = false;
    bool paused = false;
    bool positional = false; // heard from `position`; otherwise straight ahead, not panned
    Vector3 position{0.f};   // in the listener's frame: x right, y up, z forward
};

class AudioBackend {
public:
    using VoiceId = uint32_t; // 0 is "no voice"

    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Starts `clip` at `offsetSeconds`. May answer 0 when the output has no voice left.
    virtual VoiceId StartVoice(const AudioClipPtr& clip, double offsetSeconds, const VoiceParams& params) = 0;
    virtual void UpdateVoice(VoiceId voice, const VoiceParams& params) = 0;
    virtual void SeekVoice(VoiceId voice, double offsetSeconds) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    // Voices started and not yet stopped.
    virtual int VoiceCount() const = 0;
    // After the frame's updates; a backend may release what it no longer needs.
    virtual void EndFrame() {}
};
