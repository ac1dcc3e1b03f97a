#pragma once
// The engine hums of the traffic: a petrol car's and a diesel truck's, one second each that
// loops without a seam (every part repeats a whole number of times per second). The cars play
// them a little faster than recorded, which lifts them above the rider's own rolling sound.

#include "platform/audio/AudioClip.h"

class TrafficEngineLoop {
public:
    static AudioClipPtr Petrol();
    static AudioClipPtr Diesel();
    static constexpr double Seconds = 1.0;
};
