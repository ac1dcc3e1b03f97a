#pragma once
// A small synthesiser for the game's sounds: tones (with a pitch sweep) and filtered noise laid
// into a buffer under a click-free envelope. In loop mode whatever runs past the end of the
// buffer carries on at its start, so a loop has no seam.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

// Rises over `attack`, falls exponentially with time constant `decay` (0: holds), and fades to
// silence over the last `release` seconds of the note.
struct ToneEnvelope {
    double attack = 0.004;
    double decay = 0;
    double release = 0.01;
};

class ToneSynth {
public:
    static constexpr int SampleRate = 22050;

    enum class Wave { Sine, Triangle, Square, Saw };

    using Envelope = ToneEnvelope;

    ToneSynth(double seconds, bool loop);

    // A tone from `start` for `length` seconds, sweeping from `fromHz` to `toHz`.
    void Tone(double start, double length, double fromHz, double toHz, Wave wave, float amplitude,
              Envelope envelope = {});
    // Noise from `start` for `length` seconds. `darkness` 0 is white noise; towards 1 it keeps
    // only the low end (a one-pole low-pass).
    void Noise(double start, double length, float amplitude, float darkness, Envelope envelope,
               uint32_t seed);
    // Scales the whole buffer so that its loudest sample is `peak`.
    void Normalize(float peak);

    int64_t Frames() const { return static_cast<int64_t>(samples.size()); }
    std::vector<float>& Samples() { return samples; }
    // The buffer as 16-bit samples (clamped), which is how clips keep it: half the memory.
    std::vector<int16_t> ToInt16() &&;
    AudioClipPtr ToClip(const std::string& name) &&;
    // The number of samples a buffer of `seconds` holds.
    static int64_t FramesFor(double seconds);

    static double MidiToHz(int note);

private:
    static int Harmonics(double hz);
    static float WaveAt(Wave wave, double phase, double sinPhase, double cosPhase, int harmonics);
    // The attack and release of an envelope; the decay runs as a factor per sample.
    static float Ramp(const Envelope& e, double t, double length);
    static double DecayPerSample(const Envelope& e);
    void Add(int64_t frame, float value);

    std::vector<float> samples;
    bool loop;
};
