#include "core/StartScreen.h"

PR_DESCRIBE(StartScreen) {}

void StartScreen::Start() {
    loading = gameObject->GetEngine().LoadSceneAsync(levelName);
    if (loading) loading->SetAllowSceneActivation(true);
}
