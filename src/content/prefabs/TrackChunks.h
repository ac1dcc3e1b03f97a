#pragma once
// The chunks of the checkpoint track, registered in the resource store by name: each is a
// 120-long stretch of road ahead of its pivot with a checkpoint near its start, and some carry
// score gates or traffic. Each names the whole level's list, so they follow one another in
// list order. The road surface itself is the scene's one flat ground: chunks have no slabs.

#include "platform/engine/Prefab.h"

#include <string>
#include <vector>

namespace Prefabs {

inline constexpr float ChunkLength = 120;

// The chunk names of the first level, in spawn order.
const std::vector<std::string>& LevelOneChunks();
// Registers every chunk template under its name (in the running engine's resource store).
void RegisterTrackChunks();
// The checkpoint ride's traffic car: a box on a body, tagged "Traffic Car", driving once active.
Prefab CheckpointCar();

} // namespace Prefabs
