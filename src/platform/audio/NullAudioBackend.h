#pragma once
// The silent output of headless runs and machines without a sound card. It keeps a count of
// its voices so that tests can see voices being started and released.

#include "platform/audio/AudioBackend.h"

#include <unordered_map>

class NullAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    VoiceId StartVoice(const AudioClipPtr& clip, double offsetSeconds, const VoiceParams& params) override;
    void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
    void SeekVoice(VoiceId voice, double offsetSeconds) override {}
    void StopVoice(VoiceId voice) override;
    int VoiceCount() const override { return static_cast<int>(voices.size()); }
    // The parameters a voice was last given (for tests); none when the voice is unknown.
    const VoiceParams* Params(VoiceId voice) const;
    const std::unordered_map<VoiceId, VoiceParams>& Voices() const { return voices; }

private:
    std::unordered_map<VoiceId, VoiceParams> voices;
    VoiceId next = 1;
};
