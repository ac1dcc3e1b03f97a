#pragma once
// The settings a desktop player expects, next to the garage's own: the music and effects
// volumes, full screen or a window, and holding the game while its window is in the background.
// Each is saved under a "Settings." key the moment it changes (PrefKeys) and applied when the
// component wakes; a saved value out of range or unreadable is named in the error log and
// replaced by the nearest sane one.
//
// The volumes are those of the two audio groups: every source marked as music follows the
// music volume and every other one the effects volume, on top of their own volumes and of the
// garage's master volume and sound switch.
//
// While the window does not have the focus (and the switch is on) game time stands still and
// every sound holds; when it comes back the time scale is what it was, so a ride the player
// had paused stays paused.
//
// One for the run: the first one to wake is kept across scene loads and a later copy removes
// its whole object, so every scene may carry one.

#include "platform/engine/GameObject.h"

class PlayerSettings : public Component {
    PR_COMPONENT(PlayerSettings, Component)
public:
    struct Values {
        float musicVolume = 1;
        float effectsVolume = 1;
        bool fullscreen = false;
        bool pauseOnFocusLoss = true;
    };
    // The saved settings, each missing one at its default and each bad one replaced; `report`
    // names the bad ones in the error log.
    static Values Saved(bool report);

    // The run's settings; none before the first one wakes.
    static PlayerSettings* Instance();

    // For the settings panel's sliders and switches: applied and saved at once. A volume
    // outside 0..1 is taken as the nearest end; one that is not a number is refused (logged).
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetFullscreen(bool fullscreen);
    void SetPauseOnFocusLoss(bool pause);

    const Values& Current() const { return values; }
    float MusicVolume() const { return values.musicVolume; }
    float EffectsVolume() const { return values.effectsVolume; }
    bool Fullscreen() const { return values.fullscreen; }
    bool PauseOnFocusLoss() const { return values.pauseOnFocusLoss; }
    // Game time and sound are held because the window lost the focus.
    bool HeldForFocus() const { return held; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void ApplyVolumes();
    void ApplyFullscreen();
    void Hold();
    void Release();

    Values values;
    bool held = false;
    float heldTimeScale = 1; // the time scale to give back when the focus returns
};
