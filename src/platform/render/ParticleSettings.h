#pragma once
// How a particle effect emits and how its particles move and fade.

#include "platform/engine/MathTypes.h"
#include "platform/render/Color.h"

struct ParticleSettings {
    float duration = 1.f; // one emission cycle, seconds
    bool looping = true;  // cycles again after `duration`
    bool playOnAwake = false;
    float rate = 20.f;          // particles per second while emitting
    int burst = 0;              // particles at the start of every cycle
    float lifetime = 1.f;       // seconds
    float speed = 2.f;          // units per second
    float speedJitter = 0.3f;   // each particle's speed varies by up to this fraction
    Vector3 direction{0, 1, 0}; // local to the object
    float spreadDegrees = 25.f; // half-angle of the emission cone
    float emitRadius = 0.f;     // particles start within this sphere
    Vector3 gravity{0.f};       // world units per second squared
    float drag = 0.f;           // fraction of speed lost per second
    float startSize = 0.3f;
    float endSize = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    int maxParticles = 200; // at the High quality level
    bool worldSpace = true; // false: particles move with the object
};
