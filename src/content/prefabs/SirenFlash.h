#pragma once
// Flashes a siren's lamps in turn: each lamp's glow is on for its share of the period.

#include "platform/engine/GameObject.h"

#include <vector>

class Light;

class SirenFlash : public Component {
    PR_COMPONENT(SirenFlash, Component)
public:
    std::vector<Ref<Light>> lamps;
    float period = 0.5f; // seconds for every lamp to flash once
    float brightness = 2.5f;

    void Update() override;
};
