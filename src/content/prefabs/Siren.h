#pragma once
// The siren a bike can carry: a red and a blue beacon that flash in turn. The garage fits a
// copy at the front and one at the rear, each beacon beside a head or brake light.

#include "platform/engine/Prefab.h"

namespace Prefabs {
Prefab Siren();
} // namespace Prefabs
