/*
 * Builds clips and hands out their samples. The three factories pass their numbers through Check
 * before they create anything, so a clip they return has one or two channels, a positive rate and
 * whole frames. FromInt16 and FromFloat store the samples at once, while Deferred stores a maker
 * that Make runs on the first read. Make publishes its result through the atomic flag `made`, so
 * later reads skip the mutex.
 */
#include "platform/audio/AudioClip.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
// Atomic, so clips created on different threads still get different serials; 0 is not given to the
// first clip.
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
    // The channel test above must come first, because it keeps this remainder from dividing by
    // zero. Seven stereo samples leave a remainder of 1 and are refused.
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
    // Counted before the move below empties `samples`: 88200 stereo samples give 44100 frames.
    clip->frames = static_cast<int64_t>(samples.size()) / channels;
    clip->pcm16 = std::move(samples);
    return clip;
}

AudioClipPtr AudioClip::FromFloat(std::string name, int channels, int sampleRate,
                                  std::vector<float> samples) {
    if (!Check(name, channels, sampleRate, samples.size())) return nullptr;
    size_t bad = 0;
    // Infinities and NaN become 0 here because ToInt16 relies on finite input: its clamp would let
    // NaN through to the rounding.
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

AudioClipPtr AudioClip::Deferred(std::string name, int channels, int sampleRate, int64_t frames,
                                 std::function<std::vector<int16_t>()> make) {
    // A negative length has to be caught before the cast to size_t below, which would turn it into
    // a huge count that Check could accept.
    if (frames <= 0 || !make) {
        Log::Error("audio clip '", name, "': a deferred clip needs a length and a maker");
        return nullptr;
    }
    if (!Check(name, channels, sampleRate, static_cast<size_t>(frames) * static_cast<size_t>(channels)))
        return nullptr;
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, sampleRate, Format::Int16);
    clip->frames = frames;
    clip->maker = std::move(make);
    // The constructor leaves `made` true; lowering it is what sends the first read to the maker.
    clip->made.store(false, std::memory_order_release);
    return clip;
}

void AudioClip::Make() const {
    // Threads that arrive together wait here, and the later ones find `made` set and leave. The
    // mutex already orders the data, so a relaxed load is enough.
    std::lock_guard lock(making);
    if (made.load(std::memory_order_relaxed)) return;
    // Runs with `making` held, so the maker must not read this same clip.
    std::vector<int16_t> samples = maker();
    size_t want = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    if (samples.size() != want) {
        Log::Error("audio clip '", name, "': made ", samples.size(), " samples instead of ", want,
                   "; cut or padded with silence");
        // Sample indexes without a further size check, so the count has to match `frames`: 4
        // samples for 3 stereo frames gain two zeros.
        samples.resize(want, 0);
    }
    pcm16 = std::move(samples);
    // Lets go of whatever the maker captured, since it is not run again.
    maker = nullptr;
    // Must follow the filling of pcm16: a thread that sees true through Made reads the samples
    // without the lock.
    made.store(true, std::memory_order_release);
}

float AudioClip::Sample(int64_t frame, int channel) const {
    // Tested before EnsureMade, so a read outside a deferred clip does not run its maker.
    if (frame < 0 || frame >= frames || channel < 0 || channel >= channels) return 0;
    EnsureMade();
    // Channels alternate within a frame: frame 3, channel 1 of a stereo clip is index 7.
    size_t i = static_cast<size_t>(frame * channels + channel);
    return format == Format::Int16 ? pcm16[i] / 32768.f : pcmFloat[i];
}

// A 16-bit clip is returned as a copy, made first if it was deferred. Float samples scale by
// 32767, so 1 becomes 32767, -1 becomes -32767 and 0.5 becomes 16384.
std::vector<int16_t> AudioClip::ToInt16() const {
    if (format == Format::Int16) return Int16Samples();
    std::vector<int16_t> out(pcmFloat.size());
    for (size_t i = 0; i < pcmFloat.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(pcmFloat[i], -1.f, 1.f) * 32767.f));
    return out;
}
