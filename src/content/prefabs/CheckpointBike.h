#pragma once
// The bike of the checkpoint ride: frame, wheels and rider drawn under a "Body" that the drive
// tilts for the lean and the wheelie, on an upright body tagged "Player" with the bike drive,
// its engine sound and the collision controller with the payout popup.

#include "platform/engine/Prefab.h"

namespace Prefabs {
Prefab CheckpointBike();
} // namespace Prefabs
