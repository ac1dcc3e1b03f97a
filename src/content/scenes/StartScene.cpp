#include "content/scenes/Scenes.h"

#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "content/prefabs/ConsentPanel.h"
#include "content/prefabs/PlayerSettingsObject.h"
#include "content/prefabs/SoundManagerObject.h"
#include "core/ContentSettings.h"
#include "core/Data_Container.h"
#include "core/MainThreadDispatcher.h"
#include "core/StartScreen.h"

namespace Scenes {

// The first scene: the persistent services and the ad flags' download, then on to the garage
// (on the first launch once the consent question is answered).
void BuildStart() {
    GameObject* data = GameObject::Create("Data_Container");
    data->AddComponent<Data_Container>()->dontDestroyOnLoad = true;
    GameObject* dispatcher = GameObject::Create("MainThreadDispatcher");
    dispatcher->AddComponent<MainThreadDispatcher>()->dontDestroyOnLoad = true;
    Prefabs::SoundManagerObject();
    Prefabs::PlayerSettingsObject();
    GameObject* ads = GameObject::Create("ShowAdsController");
    ads->AddComponent<ShowAdsController>()->dontDestroyOnLoad = true;
    auto* flags =
        GameObject::Create("ShowAdsFlag_ServerDownload")->AddComponent<ShowAdsFlag_ServerDownload>();
    flags->dontDestroyOnLoad = true;
    flags->serverUrlForLinks = ContentSettings::Instance().AdFlagAddress();
    auto* start = GameObject::Create("StartScreen")->AddComponent<StartScreen>();
    Prefabs::ConsentPanel(start);
}

} // namespace Scenes
