#pragma once
// Binds a music on/off toggle to a music source and keeps the choice under "Music" (3 on, 0
// off). When it starts it fixes the main camera's shape at 16:9, sets the toggle from the saved
// choice, plays or pauses the music to match and sets its volume from "MusicVolume".

#include "platform/engine/Engine.h"

class AudioSource;
class Toggle;

class SettingsLoader : public Component {
    PR_COMPONENT(SettingsLoader, Component)
public:
    Ref<AudioSource> musicSource;
    Ref<Toggle> musicToggle;

    // Bound to the toggle's change: the choice is applied and saved at the end of the frame.
    void toggleMusic();

    void Start() override;

private:
    Routine MusicCheck();
    void Apply(bool on);

    RoutineId musicCheck;
};
