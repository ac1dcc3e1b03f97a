#include "core/SceneLoader.h"

#include "core/PrefKeys.h"
#include "platform/engine/Engine.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <string>

PR_DESCRIBE(SceneLoader) {
    type.Operation("LoadScene", static_cast<void (SceneLoader::*)()>(&SceneLoader::LoadScene));
    type.Operation("LoadScene", static_cast<void (SceneLoader::*)(std::string)>(&SceneLoader::LoadScene));
    type.Operation("SetSceneName", &SceneLoader::SetSceneName);
    type.Operation("TapToContinue", &SceneLoader::TapToContinue);
    type.Property("sceneName_s", &SceneLoader::sceneName_s);
    type.Property("executeInStart", &SceneLoader::executeInStart);
    type.Property("autoLoadNextSceneOnComplete", &SceneLoader::autoLoadNextSceneOnComplete);
    type.Property("waitTimeToLoad", &SceneLoader::waitTimeToLoad);
    type.Property("sceneLoaderEnabledTime", &SceneLoader::sceneLoaderEnabledTime);
    type.Property("progress", &SceneLoader::Progress);
    type.Property("stage", &SceneLoader::GetStage, {"Shown", "Loading", "Waiting", "Switching"});
}

void SceneLoader::LoadScene() {
    StopRoutine(routine);
    CancelLoad(); // a load held back for activation would keep every later one waiting
    routine = StartRoutine(Loading());
}

void SceneLoader::LoadScene(std::string sceneName) {
    sceneName_s = std::move(sceneName);
    LoadScene();
}

void SceneLoader::Start() {
    started = true;
    PreferenceStore::Current().SetInt(PrefKeys::LevelIndex, 1);
    if (executeInStart) LoadScene();
}

// Shown again after it was hidden: the timer starts over, and so does the load.
void SceneLoader::OnEnable() {
    sceneLoaderEnabledTime = 0;
    if (started && executeInStart) LoadScene();
}

// Hidden before its scene came, the screen takes its load back.
void SceneLoader::OnDisable() {
    RestoreNavigation();
    CancelLoad();
    stage = Stage::Shown;
}

void SceneLoader::CancelLoad() {
    if (loading && !loading->IsDone()) gameObject->GetEngine().CancelSceneLoad(loading);
    loading.reset();
}

// Runs before the loading routine's step in every frame.
void SceneLoader::Update() {
    sceneLoaderEnabledTime += Time::DeltaTime();
}

Routine SceneLoader::Loading() {
    stage = Stage::Loading;
    co_await NextFrame();
    loading = gameObject->GetEngine().LoadSceneAsync(sceneName_s);
    if (!loading) {
        Log::Error("loading screen: the game has no scene '", sceneName_s, "'; back to the garage");
        gameObject->GetEngine().LoadScene(GarageBuildIndex);
        co_return;
    }
    loading->SetAllowSceneActivation(false);
    while (!loading->IsDone()) {
        ShowTime();
        bool full = sceneLoaderEnabledTime >= waitTimeToLoad;
        stage = full ? Stage::Waiting : Stage::Loading;
        ShowContinue(full && !autoLoadNextSceneOnComplete);
        if (loading->Progress() >= 0.9f && autoLoadNextSceneOnComplete && full) {
            loading->SetAllowSceneActivation(true);
            stage = Stage::Switching;
        }
        co_await NextFrame();
    }
}

// The continue button takes the keyboard and gamepad focus when it appears, so Enter or A
// goes on as a tap does; keyboard and gamepad navigation is on while it is up (the ride keeps
// the arrows for steering) and back as it was once the button goes.
void SceneLoader::ShowContinue(bool show) {
    GameObject* button = continueButton.Get();
    if (!button || button->ActiveSelf() == show) return;
    button->SetActive(show);
    UiSystem* ui = gameObject->GetEngine().FindSystem<UiSystem>();
    if (!ui) return;
    if (show) {
        navigationBefore = ui->navigationEnabled;
        ui->navigationEnabled = true;
        if (Selectable* control = button->GetComponent<Selectable>()) ui->SetFocus(control);
    } else {
        RestoreNavigation();
    }
}

void SceneLoader::RestoreNavigation() {
    UiSystem* ui = gameObject->GetEngine().FindSystem<UiSystem>();
    if (ui && navigationBefore) ui->navigationEnabled = *navigationBefore;
    navigationBefore.reset();
}

// The bar and the percentage follow the time on screen. Once the time has passed the full
// scale it is held there and the percentage keeps the last value it showed.
void SceneLoader::ShowTime() {
    auto shown = [this] { return waitTimeToLoad > 0 ? sceneLoaderEnabledTime / waitTimeToLoad : 1.f; };
    if (sceneLoaderEnabledTime > waitTimeToLoad)
        sceneLoaderEnabledTime = waitTimeToLoad;
    else if (Text* text = loadingValue_T.Get())
        text->SetText(std::to_string(static_cast<int>(shown() * 100)) + "%");
    Slider* bar = loadingBar_I.Get();
    PR_REQUIRE(bar, "loading screen: there is no bar (loadingBar_I) to show the time on");
    bar->SetValue(shown());
}
