#pragma once
// A lamp of the vehicle: the controller switches it by its kind. A Light on the same object
// (the lamp's glow) shines `brightness` × how far the lamp is on.

#include "platform/engine/GameObject.h"

class VehicleLight : public Component {
    PR_COMPONENT(VehicleLight, Component)
public:
    enum class Kind { HeadLight, BrakeLight, ReverseLight, Indicator };
    Kind kind = Kind::HeadLight;
    bool isOn = false;
    float intensity = 0; // 0 off .. 1 full; the renderer's lamp glow follows it
    float brightness = 1;

    void LateUpdate() override;
};
