#pragma once
// Sound through OpenAL Soft. OpenAL itself stays inside the .cpp.

#include "platform/audio/AudioBackend.h"

#include <memory>
#include <string>

class OpenAlAudioBackend : public AudioBackend {
public:
    // Opens `deviceName` (the system's default output when empty). None when the device cannot
    // be opened; `why` then says what failed.
    static std::unique_ptr<OpenAlAudioBackend> Open(const std::string& deviceName, std::string& why);
    ~OpenAlAudioBackend() override;

    const char* Name() const override { return "openal"; }
    const std::string& DeviceName() const;
    VoiceId StartVoice(const AudioClipPtr& clip, double offsetSeconds, const VoiceParams& params) override;
    void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
    void SeekVoice(VoiceId voice, double offsetSeconds) override;
    void StopVoice(VoiceId voice) override;
    int VoiceCount() const override;
    void EndFrame() override;
    // Sound buffers held on the device (one per clip in use).
    int BufferCount() const;

private:
    struct Impl;
    explicit OpenAlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};
