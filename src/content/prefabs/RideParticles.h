#pragma once
// The ride's particle effects: the sparkle of a picked-up coin, the nitro flame out of the
// bike's exhaust and the blast of the bomb.

#include "platform/render/ParticleSettings.h"

namespace RideParticles {
ParticleSettings CoinSparkle();
ParticleSettings NitroFlame(); // moves with the bike, so it stays on it at any speed
ParticleSettings Explosion();
} // namespace RideParticles
