#pragma once
// Starts the start-countdown sound: one second after the ride begins it enables the audio source
// on its own object, which then plays as the scene set it up.

#include "platform/engine/GameObject.h"

class CountDownSound : public Component {
    PR_COMPONENT(CountDownSound, Component)
public:
    void Start() override;

private:
    Routine Run();
};
