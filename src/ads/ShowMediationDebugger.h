#pragma once
// A button that opens the mediation SDK's debugging screen (its ad units and their state).

#include "platform/engine/GameObject.h"

class Button;

class ShowMediationDebugger : public Component {
    PR_COMPONENT(ShowMediationDebugger, Component)
public:
    // Set by the scene, or the button on the same object.
    Ref<Button> _button;

    void Awake() override;
    void ShowMediationDebuggerClicked();
};
