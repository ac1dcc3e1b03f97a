/*
 * Shows the intro by switching its shot objects on and off from two coroutines that Start launches
 * together. The waits between shots add up, 17 + 8 + 4 = 29 seconds, while the sound change counts
 * its own 9 seconds from the same start. References are resolved again after each wait, and an
 * object that is gone by then is skipped.
 */
#include "core/CutSceneController.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/log/Check.h"

PR_DESCRIBE(CutSceneController) {
    type.Property("shot", &CutSceneController::Shot);
}

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}
} // namespace

void CutSceneController::Start() {
    PR_REQUIRE(CutScene1 && CutScene2 && CutScene3, "the intro needs its three shots");
    SetActive(CutScene1, true);
    SetActive(CutScene2, false);
    StartRoutine(Sound());
    StartRoutine(Shots());
}

// The lowest number wins should two shots be active at once.
int CutSceneController::Shot() const {
    const Ref<GameObject>* shots[] = {&CutScene1, &CutScene2, &CutScene3};
    for (int i = 0; i < 3; ++i)
        if (GameObject* o = shots[i]->Get(); o && o->ActiveSelf()) return i + 1;
    return 0;
}

Routine CutSceneController::Sound() {
    co_await WaitForSeconds(SoundtrackChangeSeconds);
    if (GameObject* first = CutScene1.Get()) {
        if (AudioSource* music = first->GetComponent<AudioSource>()) music->SetEnabled(false);
        // The wheel rotator is the ride's; the intro knows it by name only.
        if (Component* wheels = first->GetComponentByTypeName("WheelRotator")) wheels->SetEnabled(true);
    }
    // Outside the block above, so the second soundtrack starts even when the first shot no longer
    // exists.
    SetActive(audioSource2, true);
}

Routine CutSceneController::Shots() {
    co_await WaitForSeconds(FirstShotSeconds);
    SetActive(CutScene1, false);
    SetActive(CutScene2, true);
    co_await WaitForSeconds(SecondShotSeconds);
    SetActive(CutScene2, false);
    SetActive(CutScene3, true);
    co_await WaitForSeconds(ThirdShotSeconds);
    async = gameObject->GetEngine().LoadSceneAsync(NextScene);
    if (async) async->SetAllowSceneActivation(true); // an unknown scene is logged by the engine
}
