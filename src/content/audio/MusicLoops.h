#pragma once
// The game's music: short synthesised tunes of four bars that loop without a seam (every note
// that rings past the end carries on at the start). Two for the ride, one for the garage.

#include "platform/audio/AudioClip.h"

class MusicLoops {
public:
    static AudioClipPtr Ride1(); // 120 bpm, A minor, 8 s
    static AudioClipPtr Ride2(); // 140 bpm, E minor, about 6.9 s
    static AudioClipPtr Menu1(); // 100 bpm, C major, 9.6 s

    // Length of a four-bar loop at `bpm`.
    static double LoopSeconds(double bpm) { return 16 * 60.0 / bpm; }
};
