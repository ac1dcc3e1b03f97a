/*
 * Lays each short sound into its own buffer as tones and noise at set start times, then passes it
 * to Finish, which scales it and makes the clip. Because of that scaling, the amplitudes inside a
 * sound only set the balance between its layers. The buffers don't loop, so whatever runs past the
 * end is dropped. Noise seeds are fixed, so a sound comes out the same each time it is made.
 */
#include "content/audio/SoundEffects.h"

#include "content/audio/ToneSynth.h"

using Wave = ToneSynth::Wave;
using Envelope = ToneSynth::Envelope;

namespace {
constexpr float Peak = 0.9f;

// Empties the synth it is given, so it has to be the last step of a sound.
AudioClipPtr Finish(ToneSynth& synth, const char* name) {
    synth.Normalize(Peak);
    return std::move(synth).ToClip(name);
}
} // namespace

AudioClipPtr SoundEffects::Click() {
    ToneSynth s(0.05, false);
    s.Tone(0, 0.05, 1900, 1100, Wave::Sine, 1.f, {0.001, 0.012, 0.01});
    s.Noise(0, 0.012, 0.3f, 0.2f, {0.0005, 0.003, 0.004}, 7);
    return Finish(s, "click");
}

AudioClipPtr SoundEffects::Coin() {
    ToneSynth s(0.35, false);
    // A decay of 0 holds the first note level. The second enters at 0.07 s, while the first is
    // fading out until 0.08 s, so no gap is heard between them.
    s.Tone(0, 0.08, 987.77, 987.77, Wave::Square, 0.5f, {0.002, 0, 0.01});
    s.Tone(0.07, 0.28, 1318.5, 1318.5, Wave::Square, 0.5f, {0.002, 0.1, 0.04});
    return Finish(s, "coin");
}

AudioClipPtr SoundEffects::Pickup() {
    ToneSynth s(0.4, false);
    const int notes[] = {72, 76, 79, 84}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        double start = i * 0.07;
        // Notes start 0.07 s apart but last 0.09 s, so each fades out under the next. The last
        // starts at 0.21 s and rings for the remaining 0.19 s.
        double length = i == 3 ? 0.4 - start : 0.09;
        double hz = ToneSynth::MidiToHz(notes[i]);
        s.Tone(start, length, hz, hz, Wave::Triangle, 0.6f, {0.003, i == 3 ? 0.08 : 0.0, 0.02});
        s.Tone(start, length, hz, hz, Wave::Square, 0.15f, {0.003, 0.05, 0.02});
    }
    return Finish(s, "pickup");
}

AudioClipPtr SoundEffects::Heart() {
    ToneSynth s(0.6, false);
    // A warm rising chime: E5 then A5, each with a soft octave above.
    s.Tone(0, 0.3, 659.26, 659.26, Wave::Sine, 0.6f, {0.004, 0.12, 0.03});
    s.Tone(0, 0.3, 1318.5, 1318.5, Wave::Sine, 0.15f, {0.004, 0.06, 0.03});
    s.Tone(0.12, 0.48, 880, 880, Wave::Sine, 0.7f, {0.004, 0.18, 0.08});
    s.Tone(0.12, 0.48, 1760, 1760, Wave::Triangle, 0.12f, {0.004, 0.08, 0.08});
    return Finish(s, "heart");
}

AudioClipPtr SoundEffects::Crash() {
    ToneSynth s(0.9, false);
    s.Noise(0, 0.9, 1.f, 0.55f, {0.001, 0.22, 0.15}, 11);
    s.Noise(0.04, 0.3, 0.6f, 0.1f, {0.001, 0.06, 0.05}, 23); // crunch of metal
    s.Tone(0, 0.45, 120, 38, Wave::Sine, 0.9f, {0.002, 0.14, 0.05});
    return Finish(s, "crash");
}

AudioClipPtr SoundEffects::Nitro() {
    ToneSynth s(1.2, false);
    // The release covers the last 0.3 s, so the fade begins at 0.9 s and reaches silence just as
    // the buffer ends.
    s.Noise(0, 1.2, 0.8f, 0.35f, {0.15, 0.9, 0.3}, 5);
    s.Tone(0, 1.2, 180, 720, Wave::Saw, 0.3f, {0.1, 0.8, 0.3});
    return Finish(s, "nitro");
}

AudioClipPtr SoundEffects::Beep() {
    ToneSynth s(0.12, false);
    s.Tone(0, 0.12, 880, 880, Wave::Square, 0.6f, {0.004, 0, 0.02});
    return Finish(s, "beep");
}

AudioClipPtr SoundEffects::Whoosh() {
    ToneSynth s(0.45, false);
    // Swells for 0.15 s, holds until 0.2 s and fades over the remaining 0.25 s.
    s.Noise(0, 0.45, 1.f, 0.8f, {0.15, 0, 0.25}, 3);
    return Finish(s, "whoosh");
}

AudioClipPtr SoundEffects::Countdown() {
    // Three, two, one … go: a beep each second and a higher, longer one on the fourth.
    ToneSynth s(4.0, false);
    for (int i = 0; i < 3; ++i)
        s.Tone(i * 1.0, 0.2, 440, 440, Wave::Square, 0.5f, {0.004, 0, 0.03});
    // Ends at 3.6 s, which leaves the last 0.4 s of the clip silent.
    s.Tone(3.0, 0.6, 880, 880, Wave::Square, 0.5f, {0.004, 0.3, 0.1});
    return Finish(s, "countdown");
}
