#pragma once
// Keeps a text equal to the coin balance of the Data_Container: refreshed when it becomes
// enabled and at every write through the container's coins (onCoinsUpdate). Writes of
// "Currency" that bypass the container show at the next enable or the next such write.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

class Text;

class CoinsUpdater : public Component {
    PR_COMPONENT(CoinsUpdater, Component)
public:
    Ref<Text> coinsText;

    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    EventConnection coinsChanged;
};
