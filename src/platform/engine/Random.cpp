/*
 * Turns raw 32-bit draws into ranged numbers; the free functions forward to the current engine's
 * generator, so they share one sequence.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

int RandomSource::Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits because b - a can overflow int. For 1 to 7 the span is 6, and a draw of
    // 10 gives 1 + 10 % 6 = 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection sampling keeps every value equally likely and the sequence portable.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do
        r = engine();
    while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float RandomSource::Value() {
    return static_cast<float>(engine()) / 4294967295.0f;
}

float RandomSource::Range(float a, float b) {
    return a + (b - a) * Value();
}

namespace Random {
void InitState(uint32_t seed) {
    Engine::Current().random.Seed(seed);
}
int Range(int a, int b) {
    return Engine::Current().random.Range(a, b);
}
float Range(float a, float b) {
    return Engine::Current().random.Range(a, b);
}
float Value() {
    return Engine::Current().random.Value();
}
} // namespace Random
