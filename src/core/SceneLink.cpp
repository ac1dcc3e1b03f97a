/*
 * Passes a scene name to the engine that owns this object; Load supplies the stored sceneName.
 */
#include "core/SceneLink.h"

#include "platform/engine/Engine.h"

PR_DESCRIBE(SceneLink) {
    type.Property("sceneName", &SceneLink::sceneName);
    type.Operation("Load", &SceneLink::Load);
    type.Operation("LoadScene", &SceneLink::LoadScene);
}

void SceneLink::LoadScene(const std::string& name) {
    gameObject->GetEngine().LoadScene(name);
}
