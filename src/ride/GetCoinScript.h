#pragma once
// Marks a coin on the road. It carries no data and does nothing: the player handler knows a
// coin by its tag.

#include "platform/engine/GameObject.h"

class GetCoinScript : public Component {
    PR_COMPONENT(GetCoinScript, Component)
};
