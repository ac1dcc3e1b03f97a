#pragma once
// The engine hum of the vehicles: one second that loops without a seam. Every part of it
// repeats a whole number of times per second, so its end runs straight into its start; the
// vehicle package raises the source's pitch with the revs.

#include "platform/audio/AudioClip.h"

class EngineLoop {
public:
    static AudioClipPtr Make();
    static constexpr double Seconds = 1.0;
};
