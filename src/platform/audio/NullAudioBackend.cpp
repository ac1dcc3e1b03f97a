/*
 * Hands out voice ids and remembers the parameters last given for each, playing nothing; a voice
 * stays listed until StopVoice, since none ends by itself here.
 */
#include "platform/audio/NullAudioBackend.h"

AudioBackend::VoiceId NullAudioBackend::StartVoice(const AudioClipPtr& clip, double offsetSeconds,
                                                   const VoiceParams& params) {
    if (!clip) return 0;
    VoiceId id = next++;
    // 0 is what a failed start returns, so a wrapped counter skips it.
    if (next == 0) next = 1;
    voices[id] = params;
    return id;
}

void NullAudioBackend::UpdateVoice(VoiceId voice, const VoiceParams& params) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second = params;
}

void NullAudioBackend::StopVoice(VoiceId voice) {
    voices.erase(voice);
}

const VoiceParams* NullAudioBackend::Params(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}
