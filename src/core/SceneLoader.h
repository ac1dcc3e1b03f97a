#pragma once
// The loading screen shown when a ride is launched. It loads `sceneName_s` in the background and
// lets it replace the current scene only once the screen has been shown for `waitTimeToLoad`
// seconds, the load has nearly finished and continuing is allowed (at once when
// `autoLoadNextSceneOnComplete` is set, otherwise after TapToContinue). The bar and the
// percentage show the time on screen, not the load; the load only gates the switch.
//
// The garage hands over the ride scene's name ("SetSceneName") and then shows the screen, so
// the loading screen's loader has `executeInStart` set. A scene name the game does not have is
// logged and the player goes back to the garage instead of waiting on the screen for ever.
// Hidden before its scene came, the screen takes its load back; shown again, it starts over.

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneDirector.h"

#include <memory>
#include <optional>
#include <string>

class Slider;
class Text;

class SceneLoader : public Component {
    PR_COMPONENT(SceneLoader, Component)
public:
    enum class Stage { Shown, Loading, Waiting, Switching };

    // The garage's place in the build list, where a failed load returns to.
    static constexpr int GarageBuildIndex = 1;

    std::string sceneName_s;
    Ref<Slider> loadingBar_I;
    Ref<Text> loadingValue_T; // may be none
    bool executeInStart = false;
    bool autoLoadNextSceneOnComplete = false;
    float waitTimeToLoad = 5;
    float sceneLoaderEnabledTime = 0;
    // Shown only while the full bar waits for TapToContinue; may be none.
    Ref<GameObject> continueButton;

    void LoadScene();
    void LoadScene(std::string sceneName);
    void SetSceneName(std::string sceneName) { sceneName_s = std::move(sceneName); }
    void TapToContinue() { autoLoadNextSceneOnComplete = true; }

    Stage GetStage() const { return stage; }
    // The background load's progress (0 to 1), 0 before it has begun.
    float Progress() const { return loading ? loading->Progress() : 0.f; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Routine Loading();
    void ShowTime();
    void ShowContinue(bool show);
    void RestoreNavigation();
    void CancelLoad();

    Stage stage = Stage::Shown;
    std::shared_ptr<AsyncOperation> loading;
    bool started = false;
    RoutineId routine{};
    std::optional<bool> navigationBefore; // while the continue button has turned navigation on
};
