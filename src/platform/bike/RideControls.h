#pragma once
// The rider's controls of the checkpoint ride: keyboard (Up/W throttle, Down/S brake, Left/A and
// Right/D steer, Space wheelie), the gamepad (triggers, left stick, A for the wheelie) and the
// on-screen controls under `controlsParent`, whose buttons press the controls through
// SetOnScreen. While the controls parent is inactive the on-screen controls read as released.

#include "platform/engine/GameObject.h"

#include <array>

class RideControls : public Component {
    PR_COMPONENT(RideControls, Component)
public:
    enum class Control { Throttle, Brake, Left, Right, Wheelie, Count };

    Ref<GameObject> controlsParent; // holds the on-screen controls

    float Throttle() const;
    float Brake() const;
    float Steer() const;
    bool Wheelie() const;

    void SetOnScreen(Control control, bool pressed);
    bool OnScreen(Control control) const;

    void OnDisable() override;

private:
    bool OnScreenLive(Control control) const;
    std::array<bool, static_cast<size_t>(Control::Count)> onScreen{};
};
