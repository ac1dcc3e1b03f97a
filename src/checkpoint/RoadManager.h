#pragma once
// Which chunk template of the checkpoint track comes next: one per scene, shared by the
// checkpoint triggers of every chunk.

#include "platform/engine/GameObject.h"

#include <set>
#include <string>

class RoadManager : public Component {
    PR_COMPONENT(RoadManager, Component)
public:
    int roadIndex = 0;                   // the chunk spawned last, as an index into the chunk-name list
    std::set<std::string> missingChunks; // names asked for that have no template
};
