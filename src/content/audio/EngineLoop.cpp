/*
 * Sums sines into a looping buffer one sample at a time, shapes them with two slow modulators,
 * then scales the result and turns it into a clip.
 */
#include "content/audio/EngineLoop.h"

#include "content/audio/ToneSynth.h"

#include <cmath>

AudioClipPtr EngineLoop::Make() {
    constexpr double Tau = 6.283185307179586;
    ToneSynth s(Seconds, true);
    std::vector<float>& out = s.Samples();
    const double rate = ToneSynth::SampleRate;
    // A 55 Hz firing note with its harmonics, a throb at 11 Hz and a slower 3 Hz wobble.
    struct Partial {
        double hz;
        double amplitude;
    };
    // Keep these whole: in one second 27 Hz ends on a full turn, while 27.5 would stop halfway and
    // jump at the seam.
    const Partial partials[] = {{55, 1.0}, {110, 0.55}, {165, 0.35}, {220, 0.2}, {330, 0.1}, {27, 0.4}};
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double v = 0;
        for (const Partial& p : partials)
            v += p.amplitude * std::sin(Tau * p.hz * t);
        // Swings between 0.5 and 1, so the hum never falls silent.
        double throb = 0.75 + 0.25 * std::sin(Tau * 11 * t);
        double wobble = 0.9 + 0.1 * std::sin(Tau * 3 * t + 1.0);
        out[i] = static_cast<float>(v * throb * wobble);
    }
    s.Normalize(0.8f);
    return std::move(s).ToClip("engine_loop");
}
