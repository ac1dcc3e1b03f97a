/*
 * Makes a new root object carrying the PlayerSettings component on every call.
 */
#include "content/prefabs/PlayerSettingsObject.h"

#include "core/PlayerSettings.h"

namespace Prefabs {

GameObject* PlayerSettingsObject() {
    GameObject* root = GameObject::Create("PlayerSettings");
    root->AddComponent<PlayerSettings>();
    return root;
}

} // namespace Prefabs
