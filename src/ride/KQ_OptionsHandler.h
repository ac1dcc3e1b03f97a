#pragma once
// The ride's pause menu. The gameplay handler's Paused() only raises OnPaused or OnResumed;
// this component is what stops the game: on pause it shows the menu, holds every sound and
// freezes game time, on resume it undoes that. It also turns the pause control (Escape, P, the
// gamepad's Start, the on-screen pause button) into Paused(). Its buttons resume, restart, go
// back to the garage, switch the sound on or off, open the options and change the camera view.

#include "platform/engine/Engine.h"

#include <vector>

class KQ_GamePlayHandler;

class KQ_OptionsHandler : public Component {
    PR_COMPONENT(KQ_OptionsHandler, Component)
public:
    Ref<GameObject> pausedMenu;
    Ref<GameObject> pausedButtons;
    Ref<GameObject> optionsMenu;
    Ref<GameObject> optionsMenu_PP; // the options when the image effects are in use
    Ref<GameObject> On_Tick;
    Ref<GameObject> Off_Tick;

    void ResumeGame();
    void RestartGame();
    void MainMenu();
    void SoundOn();
    void SoundOFF();
    void OptionsMenu(bool open);
    void ChangeCamera();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    KQ_GamePlayHandler* Ride();
    void Switch(bool on);
    void OnPaused();
    void OnResumed();

    std::vector<EventConnection> listening; // while enabled: pause and resume
};
