#pragma once
// Spins a set of objects (wheels, fan blades, windmill sails) by the same turn every frame:
// `speed` × `direction` in degrees, about each object's own axes. The turn is per frame, not
// per second, so it runs faster at a higher frame rate.

#include "platform/engine/Engine.h"

#include <vector>

class WheelRotator : public Component {
    PR_COMPONENT(WheelRotator, Component)
public:
    std::vector<Ref<GameObject>> wheels;
    float speed = 0;
    Vector3 direction{0.f};

    void Update() override;
};
