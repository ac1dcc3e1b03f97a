#pragma once
// The settings panel's controls for the desktop settings (music and effects volume, full
// screen, pausing in the background). They show the run's PlayerSettings whenever the panel
// opens and hand every change to it; the PlayerSettings of the run may come from an earlier
// scene or wake after the panel is built, so it is looked up at each use.

#include "platform/engine/GameObject.h"

class Slider;
class Toggle;

class SettingsControls : public Component {
    PR_COMPONENT(SettingsControls, Component)
public:
    Ref<Slider> musicVolume, effectsVolume;
    Ref<Toggle> fullscreen, pauseOnFocusLoss;

    // Bound to the controls.
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetFullscreen(bool on);
    void SetPauseOnFocusLoss(bool on);

    void OnEnable() override;
};
