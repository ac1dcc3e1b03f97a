#pragma once
// The ride's particle effects: the sparkle of a picked-up coin, the nitro flame out of the
// bike's exhaust, the blast of the bomb, the burst of an extra life, the rush of air while
// nitro is on, the rain and the island's snow.

#include "platform/render/ParticleSettings.h"

namespace RideParticles {
ParticleSettings CoinSparkle();
ParticleSettings NitroFlame(); // moves with the bike, so it stays on it at any speed
ParticleSettings Explosion();
ParticleSettings LifeBurst();
ParticleSettings NitroRush(); // streaks flying past the camera
ParticleSettings Rain();      // falls in front of the camera and moves with it
ParticleSettings Snow();      // slow flakes in front of the camera, moving with it
} // namespace RideParticles
