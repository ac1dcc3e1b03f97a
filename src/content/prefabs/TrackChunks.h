#pragma once
// The chunks of the checkpoint track, registered in the resource store by name: each is a
// 120-long stretch of the island's highway ahead of its pivot (its barriers, lamps, palms and
// sea) with a checkpoint near its start, and some carry score gates or traffic. Each names the
// whole level's list, so they follow one another in list order. The road surface itself is the
// scene's one flat ground: chunks have no slabs.

#include "platform/engine/Prefab.h"

#include <string>
#include <vector>

namespace Prefabs {

inline constexpr float ChunkLength = 120;

// The chunk names of the first level, in spawn order.
const std::vector<std::string>& LevelOneChunks();
// Registers every chunk template under its name (in the running engine's resource store).
void RegisterTrackChunks();
// The checkpoint ride's traffic cars, drawn as the highway's everyday models: a body tagged
// "Traffic Car" with a solid box, driving once active. `model` picks one (any number wraps).
Prefab CheckpointCar(int model = 0);
std::vector<Prefab> CheckpointCars();

} // namespace Prefabs
