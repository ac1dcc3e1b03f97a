#pragma once
// The game's one random generator, seeded at start-up so that a headless run repeats.

#include <cstdint>
#include <random>

class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 12345) : engine(seed) {}
    void Seed(uint32_t seed) { engine.seed(seed); }
    // Whole numbers from a up to but not including b; a when b <= a.
    int Range(int a, int b);
    // Any number from a to b, both included.
    float Range(float a, float b);
    // 0 to 1, both included.
    float Value();

private:
    std::mt19937 engine;
};

namespace Random {
void InitState(uint32_t seed);
int Range(int a, int b);
float Range(float a, float b);
float Value();
} // namespace Random
