#pragma once
// The ears of the game, usually on the camera. The first enabled listener on an active object
// hears everything; without one the game is silent (that is how the sound switches mute it).
// The listener's volume and pause are global: they belong to the running engine, not to one
// listener object, and survive scene loads.

#include "platform/engine/Component.h"

class AudioListener : public Component {
    PR_COMPONENT(AudioListener, Component)
public:
    // Master volume 0..1; every source follows it except those that ignore the listener volume.
    static void SetVolume(float volume);
    static float GetVolume();
    // While paused, every source holds except those that ignore the listener pause.
    static void SetPause(bool paused);
    static bool IsPaused();

    void OnEnable() override;
    void OnDisable() override;
};
