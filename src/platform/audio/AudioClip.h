#pragma once
// A sound held in memory: mono or stereo PCM (16-bit or float) at some sample rate. Clips never
// change once made and are shared between every source that plays them. A deferred clip knows
// its length from the start but makes its samples only when something first reads them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AudioClip;
// Clips have no mutators, so one can be shared freely.
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
public:
    enum class Format { Int16, Float32 };

    // Interleaved samples (left, right, left, … for stereo). Returns none, with a line in the
    // error log, when the channel count is not 1 or 2, the rate is not positive, or the samples
    // do not make whole frames.
    static AudioClipPtr FromInt16(std::string name, int channels, int sampleRate,
                                  std::vector<int16_t> samples);
    static AudioClipPtr FromFloat(std::string name, int channels, int sampleRate, std::vector<float> samples);
    // 16-bit samples made by `make` the first time anything reads them (once, whichever thread
    // asks first): music that may never play costs nothing until it does. `make` must give
    // frames x channels samples; a wrong count is logged and the clip cut or padded with silence.
    static AudioClipPtr Deferred(std::string name, int channels, int sampleRate, int64_t frames,
                                 std::function<std::vector<int16_t>()> make);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    Format SampleFormat() const { return format; }
    // Frames = samples per channel.
    int64_t Frames() const { return frames; }
    // Length in seconds.
    double Length() const { return static_cast<double>(frames) / sampleRate; }
    // One sample as a float in -1..1; 0 outside the clip.
    float Sample(int64_t frame, int channel = 0) const;
    // The whole clip as 16-bit samples (float clips are converted, clamped to the 16-bit range).
    std::vector<int16_t> ToInt16() const;
    // A number unique to this clip for the process's lifetime (backends cache by it).
    uint64_t Serial() const { return serial; }

    const std::vector<int16_t>& Int16Samples() const {
        EnsureMade();
        return pcm16;
    }
    const std::vector<float>& FloatSamples() const { return pcmFloat; }
    // Whether the samples exist yet: false only for a deferred clip nobody has read.
    bool Made() const { return made.load(std::memory_order_acquire); }

    AudioClip(std::string name, int channels, int sampleRate, Format format);

private:
    static bool Check(const std::string& name, int channels, int sampleRate, size_t sampleCount);
    void EnsureMade() const {
        if (!Made()) Make();
    }
    void Make() const;

    std::string name;
    int channels;
    int sampleRate;
    Format format;
    int64_t frames = 0;
    uint64_t serial;
    // A deferred clip's maker, run once under `making`; pcm16 is filled before `made` turns true.
    mutable std::function<std::vector<int16_t>()> maker;
    mutable std::mutex making;
    mutable std::atomic<bool> made{true};
    mutable std::vector<int16_t> pcm16;
    std::vector<float> pcmFloat;
};
