/*
 * Turns the clock into the index of the one lamp to light, and darkens the others.
 */
#include "content/prefabs/SirenFlash.h"

#include "platform/engine/Time.h"
#include "platform/render/Light.h"

#include <cmath>

PR_DESCRIBE(SirenFlash) {}

void SirenFlash::Update() {
    if (lamps.empty() || period <= 0) return;
    const float phase = std::fmod(Time::UnscaledTime(), period) / period;
    // With two lamps and a period of 0.5, time 0.3 gives phase 0.6 and index 1.
    const size_t lit = static_cast<size_t>(phase * static_cast<float>(lamps.size())) % lamps.size();
    for (size_t i = 0; i < lamps.size(); ++i)
        if (Light* lamp = lamps[i].Get()) lamp->intensity = i == lit ? brightness : 0.f;
}
