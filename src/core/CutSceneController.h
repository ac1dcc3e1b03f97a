#pragma once
// Plays the three-shot intro and then goes on to the bike-template menu. Two routines run side
// by side from the start: at 9 s the first shot's soundtrack gives way to the second one
// (`audioSource2`) and the first shot's wheels begin to turn; at 17 s the second shot replaces
// the first, at 25 s the third replaces the second, and at 29 s "MainMenu" is loaded in the
// background and replaces the intro as soon as it is ready.

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneDirector.h"

#include <memory>
#include <string>

class CutSceneController : public Component {
    PR_COMPONENT(CutSceneController, Component)
public:
    static constexpr const char* NextScene = "MainMenu";
    static constexpr float SoundtrackChangeSeconds = 9.f;
    static constexpr float FirstShotSeconds = 17.f;
    static constexpr float SecondShotSeconds = 8.f;
    static constexpr float ThirdShotSeconds = 4.f;

    Ref<GameObject> CutScene1;
    Ref<GameObject> CutScene2;
    Ref<GameObject> CutScene3;
    std::shared_ptr<AsyncOperation> async;
    Ref<GameObject> audioSource2;

    void Start() override;

    // The shot on screen: 1 to 3, or 0 while none of them is active.
    int Shot() const;

private:
    Routine Sound();
    Routine Shots();
};
