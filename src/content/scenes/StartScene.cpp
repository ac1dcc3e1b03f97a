#include "content/scenes/Scenes.h"

#include "content/prefabs/PlayerSettingsObject.h"
#include "content/prefabs/SoundManagerObject.h"
#include "core/Data_Container.h"
#include "core/MainThreadDispatcher.h"
#include "core/StartScreen.h"

namespace Scenes {

// The first scene: the persistent services, then straight on to the garage.
void BuildStart() {
    GameObject* data = GameObject::Create("Data_Container");
    data->AddComponent<Data_Container>()->dontDestroyOnLoad = true;
    GameObject* dispatcher = GameObject::Create("MainThreadDispatcher");
    dispatcher->AddComponent<MainThreadDispatcher>()->dontDestroyOnLoad = true;
    Prefabs::SoundManagerObject();
    Prefabs::PlayerSettingsObject();
    GameObject::Create("StartScreen")->AddComponent<StartScreen>();
}

} // namespace Scenes
