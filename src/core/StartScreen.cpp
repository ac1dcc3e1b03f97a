/*
 * Starts one background load of the scene named by levelName, from Start or on request; the kept
 * handle turns later calls away.
 */
#include "core/StartScreen.h"

#include "platform/engine/Engine.h"

PR_DESCRIBE(StartScreen) {
    type.Property("levelName", &StartScreen::levelName);
    type.Property("executeInStart", &StartScreen::executeInStart);
    type.Operation("LoadScene", &StartScreen::LoadScene);
}

void StartScreen::Start() {
    if (executeInStart) LoadScene();
}

void StartScreen::LoadScene() {
    if (loading) return;
    loading = gameObject->GetEngine().LoadSceneAsync(levelName);
    if (loading) loading->SetAllowSceneActivation(true);
}
