#include "content/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Tau = 6.283185307179586;
}

ToneSynth::ToneSynth(double seconds, bool loop)
    : samples(static_cast<size_t>(std::max<long>(1, std::lround(seconds * SampleRate))), 0.f), loop(loop) {}

double ToneSynth::MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void ToneSynth::Add(int64_t frame, float value) {
    int64_t n = Frames();
    if (loop) frame = ((frame % n) + n) % n;
    else if (frame < 0 || frame >= n) return;
    samples[static_cast<size_t>(frame)] += value;
}

float ToneSynth::WaveAt(Wave wave, double phase, double hz) {
    // Square and saw are built from their harmonics up to the Nyquist limit, so high notes stay
    // clean instead of aliasing.
    int harmonics = std::clamp(static_cast<int>(SampleRate / 2 / std::max(hz, 1.0)), 1, 16);
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(phase));
    case Wave::Triangle: {
        double x = std::fmod(phase / Tau, 1.0);
        return static_cast<float>(x < 0.5 ? 4 * x - 1 : 3 - 4 * x);
    }
    case Wave::Square: {
        double sum = 0;
        for (int k = 1; k <= harmonics; k += 2) sum += std::sin(k * phase) / k;
        return static_cast<float>(sum * 4 / 3.14159265358979);
    }
    case Wave::Saw: {
        double sum = 0;
        for (int k = 1; k <= harmonics; ++k) sum += std::sin(k * phase) / k;
        return static_cast<float>(sum * 2 / 3.14159265358979);
    }
    }
    return 0;
}

float ToneSynth::EnvelopeAt(const Envelope& e, double t, double length) {
    double a = e.attack > 0 ? std::min(1.0, t / e.attack) : 1.0;
    double d = e.decay > 0 ? std::exp(-t / e.decay) : 1.0;
    double left = length - t;
    double r = e.release > 0 ? std::clamp(left / e.release, 0.0, 1.0) : 1.0;
    return static_cast<float>(a * d * r);
}

void ToneSynth::Tone(double start, double length, double fromHz, double toHz, Wave wave, float amplitude,
                     Envelope envelope) {
    int64_t first = std::lround(start * SampleRate);
    int64_t count = std::lround(length * SampleRate);
    double phase = 0;
    double ratio = toHz / fromHz;
    for (int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SampleRate;
        double hz = fromHz * std::pow(ratio, t / length);
        Add(first + i, amplitude * EnvelopeAt(envelope, t, length) * WaveAt(wave, phase, hz));
        phase += Tau * hz / SampleRate;
        if (phase > Tau * 64) phase -= Tau * 64; // keeps precision over long notes
    }
}

void ToneSynth::Noise(double start, double length, float amplitude, float darkness, Envelope envelope,
                      uint32_t seed) {
    int64_t first = std::lround(start * SampleRate);
    int64_t count = std::lround(length * SampleRate);
    uint32_t state = seed ? seed : 1u;
    float low = 0;
    float keep = std::clamp(darkness, 0.f, 0.99f);
    // A darker noise is quieter; make up for it so that `amplitude` means about the same.
    float makeUp = 1.f / std::sqrt((1 - keep) / (1 + keep));
    for (int64_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        float white = static_cast<float>(state) / 2147483648.f - 1.f;
        low = keep * low + (1 - keep) * white;
        double t = static_cast<double>(i) / SampleRate;
        Add(first + i, amplitude * makeUp * 0.5f * low * EnvelopeAt(envelope, t, length));
    }
}

void ToneSynth::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0) return;
    float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

AudioClipPtr ToneSynth::ToClip(const std::string& name) && {
    return AudioClip::FromFloat(name, 1, SampleRate, std::move(samples));
}
