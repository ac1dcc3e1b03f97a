#pragma once
// Makes the button on its object one of the rider's on-screen controls: while a finger or the
// mouse holds it, the control it stands for is pressed on the scene's RideControls.

#include "platform/bike/RideControls.h"
#include "platform/engine/Event.h"

class Selectable;

class RideControlButton : public Component {
    PR_COMPONENT(RideControlButton, Component)
public:
    RideControls::Control control = RideControls::Control::Throttle;
    Ref<RideControls> controls; // found in the scene when not set

    void Awake() override;
    void OnDisable() override;

private:
    void Refresh();

    Ref<Selectable> selectable;
    EventConnection pointerDown, pointerUp;
};
