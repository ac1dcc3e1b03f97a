#pragma once
// Marks the coin magnet pickup on the road. It carries no data and does nothing: the player
// handler knows the pickup by its tag.

#include "platform/engine/GameObject.h"

class Magnet : public Component {
    PR_COMPONENT(Magnet, Component)
};
