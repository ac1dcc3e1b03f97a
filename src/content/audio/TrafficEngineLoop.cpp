#include "content/audio/TrafficEngineLoop.h"

#include "content/audio/ToneSynth.h"

#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

constexpr double Tau = 6.283185307179586;

struct Partial {
    double hz;
    double amplitude;
    double phase = 0;
};

// A firing note with its harmonics, pulsed `throbHz` times a second, over a rumble of many
// faint low partials with scattered phases. Every frequency is a whole number of hertz, so the
// one-second buffer loops without a seam.
AudioClipPtr Engine(const char* name, std::initializer_list<Partial> note, double throbHz, double throbDepth,
                    double rumble, uint32_t seed) {
    std::vector<Partial> partials(note);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0, Tau);
    for (int hz = 17; hz < 90; hz += 3)
        partials.push_back({static_cast<double>(hz), rumble, phase(random)});

    ToneSynth s(TrafficEngineLoop::Seconds, true);
    std::vector<float>& out = s.Samples();
    const double rate = ToneSynth::SampleRate;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double v = 0;
        for (const Partial& p : partials)
            v += p.amplitude * std::sin(Tau * p.hz * t + p.phase);
        double throb = 1 - throbDepth + throbDepth * std::sin(Tau * throbHz * t);
        out[i] = static_cast<float>(v * throb);
    }
    s.Normalize(0.8f);
    return std::move(s).ToClip(name);
}

} // namespace

AudioClipPtr TrafficEngineLoop::Petrol() {
    // A four-cylinder hum: a smooth 80 Hz note, light on odd harmonics.
    return Engine("car_engine_loop", {{80, 1.0}, {160, 0.5}, {240, 0.25}, {320, 0.15}, {40, 0.3}}, 10, 0.2,
                  0.04, 11);
}

AudioClipPtr TrafficEngineLoop::Diesel() {
    // A slow, knocking diesel: a 36 Hz note rich in odd harmonics, pulsed hard.
    return Engine("diesel_engine_loop", {{36, 1.0}, {108, 0.6}, {180, 0.35}, {72, 0.3}, {252, 0.2}}, 6, 0.4,
                  0.08, 23);
}
