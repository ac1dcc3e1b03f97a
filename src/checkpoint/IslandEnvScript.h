#pragma once
// The island's snow: it comes when the highway rider is down to two lives, and stays.

#include "platform/engine/GameObject.h"

class KQ_GamePlayHandler;

class IslandEnvScript : public Component {
    PR_COMPONENT(IslandEnvScript, Component)
public:
    Ref<GameObject> snow;

    void FixedUpdate() override;

private:
    Ref<KQ_GamePlayHandler> ride;
};
