#include "core/StartScreen.h"

#include "platform/engine/Engine.h"

PR_DESCRIBE(StartScreen) {
    type.Property("levelName", &StartScreen::levelName);
}

void StartScreen::Start() {
    loading = gameObject->GetEngine().LoadSceneAsync(levelName);
    if (loading) loading->SetAllowSceneActivation(true);
}
