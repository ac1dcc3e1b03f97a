#pragma once
// Makes the control on its object an on-screen ride button: while a finger or the mouse holds
// it, the ride control it stands for is pressed (throttle, brake, left, right, nitro, pause).

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/input/RideInput.h"

class Selectable;

class RideInputButton : public Component {
    PR_COMPONENT(RideInputButton, Component)
public:
    RideInput::Control control = RideInput::Control::Throttle;

    void Awake() override;
    void OnDisable() override;

private:
    void Refresh();

    Ref<Selectable> selectable;
    RideInput* ride = nullptr;
    EventConnection pointerDown, pointerUp; // on the button, for the life of this component
};
