#include "content/audio/MusicLoops.h"

#include "content/audio/ToneSynth.h"

#include <vector>

using Wave = ToneSynth::Wave;

namespace {

// Notes sit on a grid of sixteenths; a loop is four bars of sixteen.
struct Note {
    int step;
    int length;
    int midi;
};

struct Chord {
    int root; // MIDI note of the bass root
    bool minor;
};

class Band {
public:
    Band(ToneSynth& synth, double bpm) : s(synth), step(60.0 / bpm / 4) {}

    // One character per sixteenth, repeated every bar: 'x' hits, anything else rests.
    void Drums(const char* kick, const char* snare, const char* hat, float level) {
        uint32_t seed = 100;
        for (int bar = 0; bar < 4; ++bar)
            for (int i = 0; i < 16; ++i) {
                double t = (bar * 16 + i) * step;
                if (kick && kick[i] == 'x')
                    s.Tone(t, 0.22, 150, 45, Wave::Sine, 0.9f * level, {0.001, 0.07, 0.05});
                if (snare && snare[i] == 'x') {
                    s.Noise(t, 0.16, 0.55f * level, 0.3f, {0.001, 0.05, 0.05}, ++seed);
                    s.Tone(t, 0.1, 190, 170, Wave::Triangle, 0.3f * level, {0.001, 0.04, 0.03});
                }
                if (hat && hat[i] == 'x') s.Noise(t, 0.05, 0.22f * level, 0.f, {0.0005, 0.015, 0.02}, ++seed);
            }
    }

    // Eighth notes on each bar's chord: 'r' the root, 'o' an octave up, 'f' the fifth.
    void Bass(const Chord (&chords)[4], const char* pattern, Wave wave, float level) {
        for (int bar = 0; bar < 4; ++bar)
            for (int i = 0; i < 8; ++i) {
                int offset = pattern[i] == 'o' ? 12 : pattern[i] == 'f' ? 7 : 0;
                if (pattern[i] == '.') continue;
                double hz = ToneSynth::MidiToHz(chords[bar].root + offset);
                s.Tone((bar * 16 + i * 2) * step, 2 * step, hz, hz, wave, level, {0.003, 0.25, 0.03});
            }
    }

    // Sixteenth arpeggios over the chord tones, from `octaveUp` octaves above the bass root.
    void Arpeggio(const Chord (&chords)[4], int octaveUp, Wave wave, float level) {
        for (int bar = 0; bar < 4; ++bar) {
            const Chord& c = chords[bar];
            int tones[4] = {0, c.minor ? 3 : 4, 7, 12};
            for (int i = 0; i < 16; ++i) {
                int index = (i % 8) < 4 ? i % 4 : 3 - i % 4; // up, then down
                double hz = ToneSynth::MidiToHz(c.root + 12 * octaveUp + tones[index]);
                s.Tone((bar * 16 + i) * step, step, hz, hz, wave, level, {0.002, 0.06, 0.02});
            }
        }
    }

    // Held chords, one per bar, fading in and out softly.
    void Pads(const Chord (&chords)[4], int octaveUp, float level) {
        for (int bar = 0; bar < 4; ++bar) {
            const Chord& c = chords[bar];
            for (int t : {0, c.minor ? 3 : 4, 7}) {
                double hz = ToneSynth::MidiToHz(c.root + 12 * octaveUp + t);
                // Each chord rings a little into the next bar (across the loop's end too).
                s.Tone(bar * 16 * step, 18 * step, hz, hz, Wave::Triangle, level, {0.15, 0, 0.5});
            }
        }
    }

    void Melody(const std::vector<Note>& notes, Wave wave, float level, double decay) {
        for (const Note& n : notes) {
            double hz = ToneSynth::MidiToHz(n.midi);
            s.Tone(n.step * step, n.length * step, hz, hz, wave, level, {0.004, decay, 0.03});
        }
    }

private:
    ToneSynth& s;
    double step; // seconds per sixteenth
};

// A loop is composed only when it first plays: most rides hear one of the tunes.
AudioClipPtr Loop(const char* name, double bpm, void (*compose)(ToneSynth&, double bpm)) {
    double seconds = MusicLoops::LoopSeconds(bpm);
    return AudioClip::Deferred(name, 1, ToneSynth::SampleRate, ToneSynth::FramesFor(seconds), [=] {
        ToneSynth s(seconds, true);
        compose(s, bpm);
        s.Normalize(0.8f);
        return std::move(s).ToInt16();
    });
}

} // namespace

AudioClipPtr MusicLoops::Ride1() {
    return Loop("music_ride_1", 120, [](ToneSynth& s, double bpm) {
        Band band(s, bpm);
        const Chord chords[4] = {{45, true}, {41, false}, {48, false}, {43, false}}; // Am F C G
        band.Drums("x...x...x...x...", "....x.......x...", "..x...x...x...x.", 1.f);
        band.Bass(chords, "rrorrrof", Wave::Saw, 0.35f);
        band.Melody({{0, 3, 69},  {3, 3, 72},  {6, 2, 76},  {8, 2, 74},  {10, 2, 72}, {12, 4, 76},
                     {16, 3, 77}, {19, 3, 76}, {22, 2, 72}, {24, 4, 69}, {28, 4, 72}, {32, 3, 79},
                     {35, 3, 76}, {38, 2, 72}, {40, 2, 76}, {42, 2, 79}, {44, 4, 84}, {48, 3, 83},
                     {51, 3, 81}, {54, 2, 79}, {56, 4, 74}, {60, 4, 71}},
                    Wave::Square, 0.22f, 0.25);
    });
}

AudioClipPtr MusicLoops::Ride2() {
    return Loop("music_ride_2", 140, [](ToneSynth& s, double bpm) {
        Band band(s, bpm);
        const Chord chords[4] = {{40, true}, {36, false}, {43, false}, {38, false}}; // Em C G D
        band.Drums("x...x...x...x..x", "....x.......x...", "xxxxxxxxxxxxxxxx", 1.f);
        band.Bass(chords, "roroffor", Wave::Saw, 0.4f);
        band.Arpeggio(chords, 2, Wave::Square, 0.12f);
        band.Melody({{0, 6, 76},
                     {6, 2, 79},
                     {8, 8, 83},
                     {16, 6, 84},
                     {22, 2, 83},
                     {24, 8, 79},
                     {32, 6, 83},
                     {38, 2, 81},
                     {40, 8, 79},
                     {48, 6, 81},
                     {54, 2, 79},
                     {56, 8, 78}},
                    Wave::Saw, 0.16f, 0.4);
    });
}

AudioClipPtr MusicLoops::Menu1() {
    return Loop("music_menu_1", 100, [](ToneSynth& s, double bpm) {
        Band band(s, bpm);
        const Chord chords[4] = {{48, false}, {45, true}, {41, false}, {43, false}}; // C Am F G
        band.Drums("x.......x.......", nullptr, "..x...x...x...x.", 0.6f);
        band.Pads(chords, 1, 0.16f);
        band.Bass(chords, "r...r.f.", Wave::Triangle, 0.45f);
        band.Melody({{0, 4, 76},
                     {4, 4, 79},
                     {8, 4, 84},
                     {12, 4, 79},
                     {16, 4, 76},
                     {20, 4, 72},
                     {24, 8, 69},
                     {32, 4, 77},
                     {36, 4, 81},
                     {40, 4, 84},
                     {44, 4, 81},
                     {48, 4, 79},
                     {52, 4, 74},
                     {56, 8, 71}},
                    Wave::Sine, 0.35f, 0.5);
    });
}
