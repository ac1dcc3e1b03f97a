#pragma once
// The blast of the bomb in bomb mode: a burst of fire and the crash sound, gone after a few
// seconds.

#include "platform/engine/Prefab.h"

namespace Prefabs {
Prefab Explosion();
} // namespace Prefabs
