/*
 * Mixes tones and noise into a buffer of float samples. Tone and Noise work out one sample at a
 * time, as a level times a waveform, and hand it to Add, which wraps or drops frames outside the
 * buffer. Nothing is limited while mixing, so layers may sum past 1; Normalize therefore belongs
 * after the last layer. ToInt16 and ToClip come at the very end, as they empty the buffer.
 */
#include "content/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Tau = 6.283185307179586;
}

ToneSynth::ToneSynth(double seconds, bool loop)
    : samples(static_cast<size_t>(FramesFor(seconds)), 0.f), loop(loop) {}

int64_t ToneSynth::FramesFor(double seconds) {
    // At least one frame, so the remainder in Add has something to divide by.
    return std::max<int64_t>(1, std::llround(seconds * SampleRate));
}

double ToneSynth::MidiToHz(int note) {
    // Note 69 is 440 Hz and twelve notes double the pitch, so 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void ToneSynth::Add(int64_t frame, float value) {
    int64_t n = Frames();
    if (loop)
        frame = ((frame % n) + n) % n;
    else if (frame < 0 || frame >= n)
        return;
    samples[static_cast<size_t>(frame)] += value;
}

// 880 Hz gets 11025 / 880, cut to 12 harmonics; 440 Hz would get 25 and is held to 16.
int ToneSynth::Harmonics(double hz) {
    // Square and saw are built from their harmonics up to the Nyquist limit, so high notes stay
    // clean instead of aliasing.
    return std::clamp(static_cast<int>(SampleRate / 2 / std::max(hz, 1.0)), 1, 16);
}

// The phase must lie within one turn, and the sine and cosine must belong to that same angle. The
// triangle reads only the phase, the other waves only the pair.
float ToneSynth::WaveAt(Wave wave, double phase, double sinPhase, double cosPhase, int harmonics) {
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(sinPhase);
    case Wave::Triangle: {
        double x = phase / Tau;
        // Runs from -1 at the start of the turn to 1 at its middle and back.
        return static_cast<float>(x < 0.5 ? 4 * x - 1 : 3 - 4 * x);
    }
    case Wave::Square:
    case Wave::Saw: {
        // sin(k·x) by the recurrence sin((k+1)x) = 2cos(x)·sin(kx) − sin((k−1)x).
        double previous = 0, current = sinPhase, sum = 0;
        bool odd = wave == Wave::Square;
        for (int k = 1; k <= harmonics; ++k) {
            // A square skips the even harmonics, but the recurrence still has to step through them
            // to reach the next odd one.
            if (!odd || k % 2 == 1) sum += current / k;
            double next = 2 * cosPhase * current - previous;
            previous = current;
            current = next;
        }
        return static_cast<float>(sum * (odd ? 4 : 2) / 3.14159265358979);
    }
    }
    return 0;
}

float ToneSynth::Ramp(const Envelope& e, double t, double length) {
    // Attack and release are multiplied, so a note too short for both never reaches full level.
    double a = e.attack > 0 ? std::min(1.0, t / e.attack) : 1.0;
    double r = e.release > 0 ? std::clamp((length - t) / e.release, 0.0, 1.0) : 1.0;
    return static_cast<float>(a * r);
}

double ToneSynth::DecayPerSample(const Envelope& e) {
    // Multiplied in at every sample, this leaves about 37% of the level after `decay` seconds.
    return e.decay > 0 ? std::exp(-1.0 / (e.decay * SampleRate)) : 1.0;
}

void ToneSynth::Tone(double start, double length, double fromHz, double toHz, Wave wave, float amplitude,
                     Envelope envelope) {
    int64_t first = std::lround(start * SampleRate);
    int64_t count = std::lround(length * SampleRate);
    if (count <= 0 || fromHz <= 0 || toHz <= 0) return;
    // The sweep is even in pitch, not in hertz: from 150 to 45 Hz it passes about 82 Hz at half
    // time, not 97.5.
    const bool sweep = fromHz != toHz;
    // A sweep multiplies the pitch by the same small factor every sample.
    const double factor = sweep ? std::pow(toHz / fromHz, 1.0 / static_cast<double>(count)) : 1.0;
    const double decayStep = DecayPerSample(envelope);
    double hz = fromHz, phase = 0, decay = 1;
    // A steady tone turns its (sin, cos) pair by a fixed step instead of calling sin each sample.
    double sinPhase = 0, cosPhase = 1;
    const double stepSin = std::sin(Tau * hz / SampleRate), stepCos = std::cos(Tau * hz / SampleRate);
    int harmonics = Harmonics(hz);
    for (int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SampleRate;
        float level = amplitude * static_cast<float>(decay) * Ramp(envelope, t, length);
        Add(first + i, level * WaveAt(wave, phase, sinPhase, cosPhase, harmonics));
        phase += Tau * hz / SampleRate;
        if (phase >= Tau) phase -= Tau;
        decay *= decayStep;
        if (sweep) {
            hz *= factor;
            harmonics = Harmonics(hz);
            // The step changes with the pitch, so the fixed turn used for steady tones doesn't fit
            // here.
            sinPhase = std::sin(phase);
            cosPhase = std::cos(phase);
        } else {
            // Holds the new sine back until the cosine has been worked out from the old one.
            double turned = sinPhase * stepCos + cosPhase * stepSin;
            cosPhase = cosPhase * stepCos - sinPhase * stepSin;
            sinPhase = turned;
            // Rounding makes the pair's length drift a little with each turn, so every 1024
            // samples it is scaled back to 1.
            if ((i & 1023) == 1023) { // keep the pair on the unit circle
                double norm = std::sqrt(sinPhase * sinPhase + cosPhase * cosPhase);
                sinPhase /= norm;
                cosPhase /= norm;
            }
        }
    }
}

void ToneSynth::Noise(double start, double length, float amplitude, float darkness, Envelope envelope,
                      uint32_t seed) {
    int64_t first = std::lround(start * SampleRate);
    int64_t count = std::lround(length * SampleRate);
    // The shifts and xors below would turn a zero state into zero forever.
    uint32_t state = seed ? seed : 1u;
    float low = 0;
    // The cap keeps 1 - keep above zero for the division below. A darkness of 0.8 gives a make-up
    // of 3, the root of 1.8 / 0.2.
    float keep = std::clamp(darkness, 0.f, 0.99f);
    // A darker noise is quieter; make up for it so that `amplitude` means about the same.
    float makeUp = 1.f / std::sqrt((1 - keep) / (1 + keep));
    const double decayStep = DecayPerSample(envelope);
    double decay = 1;
    for (int64_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto the range -1 to 1.
        float white = static_cast<float>(state) / 2147483648.f - 1.f;
        low = keep * low + (1 - keep) * white;
        double t = static_cast<double>(i) / SampleRate;
        Add(first + i,
            amplitude * makeUp * 0.5f * low * static_cast<float>(decay) * Ramp(envelope, t, length));
        decay *= decayStep;
    }
}

void ToneSynth::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // A silent buffer stays as it is, since there is no peak to divide by.
    if (loudest <= 0) return;
    float scale = peak / loudest;
    for (float& s : samples)
        s *= scale;
}

std::vector<int16_t> ToneSynth::ToInt16() && {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamping would let a NaN through to the rounding, so samples that aren't finite become
        // silence.
        float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.f, 1.f) : 0.f;
        out[i] = static_cast<int16_t>(std::lround(s * 32767.f));
    }
    // The swap gives the memory back, which clear() need not do. Nothing may be added afterwards:
    // a looping Add would divide by zero frames.
    std::vector<float>().swap(samples);
    return out;
}

AudioClipPtr ToneSynth::ToClip(const std::string& name) && {
    return AudioClip::FromInt16(name, 1, SampleRate, std::move(*this).ToInt16());
}
