#pragma once
// The ears of the game, usually on the camera. The first enabled listener on an active object
// hears everything; without one the game is silent (that is how the sound switches mute it).
// The listener's volume and pause are global: they belong to the running engine, not to one
// listener object, and survive scene loads.

#include "platform/audio/AudioGroup.h"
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
    // The volume of a group of sources 0..1 (1 to begin with), heard on top of each source's
    // own volume and the master volume, and followed by sources that ignore the master volume.
    static void SetGroupVolume(AudioGroup group, float volume);
    static float GroupVolume(AudioGroup group);
    // While suspended (the game's window is in the background) every source holds, even those
    // that ignore the listener pause; the listener pause itself is left as it is.
    static void SetSuspended(bool suspended);
    static bool IsSuspended();

    void OnEnable() override;
    void OnDisable() override;
};
