#pragma once
// The checkpoint across a track chunk. When the player's bike passes it, the next chunk template
// (by resource name, in list order, wrapping) is placed right after this chunk's root mesh and
// the countdown is restored. The chunk's own traffic starts driving `startDelay` after the chunk
// appeared; its `vehicles` group is detached first so it no longer moves with the chunk.

#include "platform/engine/GameObject.h"

#include <string>
#include <vector>

class GameManager;
class RoadManager;

class NextTrigger : public Component {
    PR_COMPONENT(NextTrigger, Component)
public:
    std::vector<std::string> roadPrefabs;
    Ref<GameObject> root;
    float startDelay = 1;
    int chechpointTime = 30;
    Ref<GameObject> vehicles;

    // The chunk placed by the last pass, or none.
    GameObject* LastSpawned() const { return lastSpawned.Get(); }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine Run();

    Ref<RoadManager> roadManager;
    Ref<GameManager> gameManager;
    Ref<GameObject> lastSpawned;
};
