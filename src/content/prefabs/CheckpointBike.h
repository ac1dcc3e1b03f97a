#pragma once
// The bike of the checkpoint ride: frame, wheels and rider drawn under a "Body" that the drive
// tilts for the lean and the wheelie, on an upright body tagged "Player" with the bike drive,
// its engine sound and the collision controller with the payout popup. On a crash the bike goes
// down on its side and the rider is thrown onto the road (the rider's animator holds "Dead");
// at the respawn both come back up.

#include "platform/engine/Prefab.h"

namespace Prefabs {
Prefab CheckpointBike();
} // namespace Prefabs
