#pragma once
// The racing template's road pool: keeps a chain of road pieces under the rider, moving the
// pieces left behind to the front so the highway never ends. The pieces are the pool's
// children, laid end to end along +z, each `pieceLength` long.

#include "platform/engine/GameObject.h"

class RoadPool : public Component {
    PR_COMPONENT(RoadPool, Component)
public:
    float pieceLength = 100;
    // A piece this far behind the followed object moves to the front.
    float recycleBehind = 120;
    Ref<GameObject> follow; // none: follow the first object tagged "Player"

    void LateUpdate() override;
    int Recycled() const { return recycled; }

private:
    float FollowedZ() const;
    int recycled = 0;
};
