#pragma once
// Turns the bikes on show slowly about the vertical axis, `degreesPerSecond` of real time.

#include "platform/engine/GameObject.h"

class Turntable : public Component {
    PR_COMPONENT(Turntable, Component)
public:
    float degreesPerSecond = 12;

    void Update() override;
};
