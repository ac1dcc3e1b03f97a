/*
 * Fills in a fresh settings value for each ride effect and returns it, so a caller may adjust its
 * copy. One-shot effects set rate to zero and emit a single burst, while continuous ones loop at a
 * steady rate. For those, rate times lifetime gives the number of live particles, which
 * maxParticles has to cover.
 */
#include "content/prefabs/RideParticles.h"

namespace RideParticles {

ParticleSettings CoinSparkle() {
    ParticleSettings s;
    s.duration = 0.4f;
    s.looping = false;
    s.rate = 0;
    s.burst = 24;
    s.lifetime = 0.5f;
    s.speed = 3.f;
    s.spreadDegrees = 180.f;
    s.gravity = {0, -4.f, 0};
    s.startSize = 0.25f;
    s.endSize = 0.05f;
    s.startColor = {1.f, 0.9f, 0.3f, 1.f};
    s.endColor = {1.f, 0.7f, 0.1f, 0.f};
    // Room for two full bursts of 24.
    s.maxParticles = 48;
    return s;
}

ParticleSettings NitroFlame() {
    ParticleSettings s;
    s.duration = 1.f;
    s.looping = true;
    s.rate = 90.f;
    // At 90 a second this keeps about 23 particles alive, and at speed 5 the flame reaches about
    // 1.25 units.
    s.lifetime = 0.25f;
    s.speed = 5.f;
    s.direction = {0, 0, -1}; // out of the exhaust, backwards
    s.spreadDegrees = 10.f;
    s.startSize = 0.35f;
    s.endSize = 0.08f;
    s.startColor = {0.4f, 0.6f, 1.f, 1.f};
    s.endColor = {1.f, 0.4f, 0.1f, 0.f};
    s.maxParticles = 60;
    s.worldSpace = false; // stays on the bike at any speed
    return s;
}

ParticleSettings Explosion() {
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = false;
    s.rate = 0;
    s.burst = 120;
    s.lifetime = 1.1f;
    s.speed = 9.f;
    s.speedJitter = 0.6f;
    s.spreadDegrees = 180.f;
    s.emitRadius = 0.5f;
    s.gravity = {0, -3.f, 0};
    // Drag slows the fast start while the particles more than double in size, so the fire swells
    // rather than scatters.
    s.drag = 1.5f;
    s.startSize = 1.2f;
    s.endSize = 2.5f;
    s.startColor = {1.f, 0.75f, 0.3f, 1.f};
    s.endColor = {0.3f, 0.1f, 0.05f, 0.f};
    s.maxParticles = 160;
    return s;
}

ParticleSettings LifeBurst() {
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = false;
    s.rate = 0;
    s.burst = 30;
    s.lifetime = 0.7f;
    s.speed = 2.5f;
    s.spreadDegrees = 180.f;
    s.gravity = {0, 1.5f, 0}; // the hearts rise
    s.startSize = 0.18f;
    s.endSize = 0.05f;
    s.startColor = {1.f, 0.35f, 0.45f, 1.f};
    s.endColor = {1.f, 0.7f, 0.8f, 0.f};
    // Leaves a margin of ten over the burst.
    s.maxParticles = 40;
    return s;
}

ParticleSettings NitroRush() {
    ParticleSettings s;
    s.duration = 1.f;
    s.looping = true;
    s.rate = 40.f;
    // A streak covers about 4.9 units in this time, with some 14 alive at once.
    s.lifetime = 0.35f;
    s.speed = 14.f;
    s.direction = {0, 0, -1}; // toward the camera
    s.spreadDegrees = 8.f;
    s.emitRadius = 2.5f;
    s.startSize = 0.06f;
    s.endSize = 0.02f;
    s.startColor = {0.6f, 0.8f, 1.f, 0.8f};
    s.endColor = {0.8f, 0.9f, 1.f, 0.f};
    s.maxParticles = 30;
    return s;
}

ParticleSettings Rain() {
    ParticleSettings s;
    s.duration = 1.f;
    s.looping = true;
    s.rate = 1400.f;
    s.lifetime = 0.5f;
    s.speed = 24.f;
    s.speedJitter = 0.2f;
    s.direction = {0, -1, 0};
    s.spreadDegrees = 4.f;
    s.emitRadius = 9.f;
    s.startSize = 0.05f;
    s.endSize = 0.05f;
    s.startColor = {0.72f, 0.78f, 0.9f, 0.6f};
    s.endColor = {0.72f, 0.78f, 0.9f, 0.25f};
    // Exactly 1400 times 0.5, so a higher rate or a longer lifetime needs a higher cap too. A drop
    // falls about 12 units before speed jitter.
    s.maxParticles = 700;
    s.worldSpace = false; // the shower travels with the camera at any speed
    return s;
}

ParticleSettings Snow() {
    ParticleSettings s;
    s.duration = 1.f;
    s.looping = true;
    s.rate = 260.f;
    // Slow flakes need the long life to fall about 5.7 units; 260 times 2.6 is 676 alive, just
    // under the cap.
    s.lifetime = 2.6f;
    s.speed = 2.2f;
    s.speedJitter = 0.4f;
    s.direction = {0, -1, 0};
    s.spreadDegrees = 30.f; // the flakes drift as they fall
    s.emitRadius = 11.f;
    s.startSize = 0.14f;
    s.endSize = 0.1f;
    s.startColor = {1.f, 1.f, 1.f, 0.9f};
    s.endColor = {0.95f, 0.97f, 1.f, 0.5f};
    s.maxParticles = 700;
    s.worldSpace = false; // the fall travels with the camera at any speed
    s.playOnAwake = true; // from the moment the snow is switched on
    return s;
}

} // namespace RideParticles
