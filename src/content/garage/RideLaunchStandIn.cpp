/*
 * The scene name must be set before the object is enabled: OnEnable checks that it is not empty,
 * then starts an asynchronous load and lets the scene activate once ready.
 */
#include "content/garage/RideLaunchStandIn.h"

#include "platform/engine/Engine.h"
#include "platform/log/Check.h"

PR_DESCRIBE(RideLaunchStandIn) {
    type.Operation("SetSceneName", &RideLaunchStandIn::SetSceneName);
    type.Property("sceneName", &RideLaunchStandIn::sceneName);
}

void RideLaunchStandIn::SetSceneName(std::string name) {
    sceneName = std::move(name);
}

void RideLaunchStandIn::OnEnable() {
    PR_REQUIRE(!sceneName.empty(), "the loading screen was shown without a ride scene to load");
    if (auto loading = gameObject->GetEngine().LoadSceneAsync(sceneName))
        loading->SetAllowSceneActivation(true);
}
