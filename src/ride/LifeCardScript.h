#pragma once
// Keeps two extra-life cards ahead on the road: every 30 s of game time it puts them further
// down the highway (2000 units on) and a little further apart, on both sides of the centre line.

#include "platform/engine/GameObject.h"

#include <cstdint>

class LifeCardScript : public Component {
    PR_COMPONENT(LifeCardScript, Component)
public:
    Ref<GameObject> LifeCard1;
    Ref<GameObject> LifeCard2;
    int32_t x = 1;    // lateral offset of the cards
    int32_t z = 3000; // where along the road they lie
    bool life = true; // a placement is due

    // The next placement: further on, and wider until 6 units out.
    void LifeInvoke();

    void Update() override;
};
