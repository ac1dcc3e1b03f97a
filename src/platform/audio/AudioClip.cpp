#include "platform/audio/AudioClip.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<uint64_t> nextSerial{1};
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, Format format)
    : name(std::move(name)), channels(channels), sampleRate(sampleRate), format(format),
      serial(nextSerial++) {}

bool AudioClip::Check(const std::string& name, int channels, int sampleRate, size_t sampleCount) {
    if (channels != 1 && channels != 2) {
        Log::Error("audio clip '", name, "': ", channels, " channels; only mono and stereo are supported");
        return false;
    }
    if (sampleRate <= 0) {
        Log::Error("audio clip '", name, "': sample rate ", sampleRate, " is not positive");
        return false;
    }
    if (sampleCount == 0 || sampleCount % static_cast<size_t>(channels) != 0) {
        Log::Error("audio clip '", name, "': ", sampleCount, " samples do not make whole ", channels,
                   "-channel frames");
        return false;
    }
    return true;
}

AudioClipPtr AudioClip::FromInt16(std::string name, int channels, int sampleRate,
                                  std::vector<int16_t> samples) {
    if (!Check(name, channels, sampleRate, samples.size())) return nullptr;
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, sampleRate, Format::Int16);
    clip->frames = static_cast<int64_t>(samples.size()) / channels;
    clip->pcm16 = std::move(samples);
    return clip;
}

AudioClipPtr AudioClip::FromFloat(std::string name, int channels, int sampleRate,
                                  std::vector<float> samples) {
    if (!Check(name, channels, sampleRate, samples.size())) return nullptr;
    size_t bad = 0;
    for (float& s : samples)
        if (!std::isfinite(s)) {
            s = 0;
            ++bad;
        }
    if (bad) Log::Error("audio clip '", name, "': ", bad, " samples were not numbers and were silenced");
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, sampleRate, Format::Float32);
    clip->frames = static_cast<int64_t>(samples.size()) / channels;
    clip->pcmFloat = std::move(samples);
    return clip;
}

float AudioClip::Sample(int64_t frame, int channel) const {
    if (frame < 0 || frame >= frames || channel < 0 || channel >= channels) return 0;
    size_t i = static_cast<size_t>(frame * channels + channel);
    return format == Format::Int16 ? pcm16[i] / 32768.f : pcmFloat[i];
}

std::vector<int16_t> AudioClip::ToInt16() const {
    if (format == Format::Int16) return pcm16;
    std::vector<int16_t> out(pcmFloat.size());
    for (size_t i = 0; i < pcmFloat.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(pcmFloat[i], -1.f, 1.f) * 32767.f));
    return out;
}
