#include "content/scenes/Scenes.h"

#include "ads/AdmobAdsController.h"
#include "ads/ApplovinAdsController.h"
#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "content/prefabs/ConsentPanel.h"
#include "content/prefabs/PlayerSettingsObject.h"
#include "content/prefabs/SoundManagerObject.h"
#include "core/ContentSettings.h"
#include "core/Data_Container.h"
#include "core/MainThreadDispatcher.h"
#include "core/StartScreen.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/sdk/NotificationService.h"
#include "retention/DailyRetentionCaller.h"
#include "retention/NotificationManager.h"

#include <string>

namespace Scenes {

namespace {
// The ad façade and the two network layers behind it, kept across loads. The SDK key and the
// ad-unit ids come from the ad settings.
void AdsObject() {
    const AdSdkSettings& settings = MediationSdk::Get().Settings();
    GameObject* ads = GameObject::Create("Ads");
    ads->AddComponent<ShowAdsController>()->dontDestroyOnLoad = true;
    auto* full = ads->AddComponent<ApplovinAdsController>();
    full->MaxSdkKey = settings.maxSdkKey; // none: the SDK says so and serves no ads
    full->InterstitialAdUnitId = settings.interstitialAdUnitId;
    full->RewardedAdUnitId = settings.rewardedAdUnitId;
    auto* banners = ads->AddComponent<AdmobAdsController>();
    banners->_appId = settings.bannerAppId;
    banners->_bannerID = settings.bannerId;
    banners->_bannerID_2 = settings.bannerId2;
}
} // namespace

// The first scene: the persistent services and the ad flags' download, then on to the garage
// (on the first launch once the consent question is answered).
void BuildStart() {
    GameObject* data = GameObject::Create("Data_Container");
    data->AddComponent<Data_Container>()->dontDestroyOnLoad = true;
    GameObject* dispatcher = GameObject::Create("MainThreadDispatcher");
    dispatcher->AddComponent<MainThreadDispatcher>()->dontDestroyOnLoad = true;
    AdsObject();
    Prefabs::SoundManagerObject();
    Prefabs::PlayerSettingsObject();
    // The local notifications and the return reminders, kept across loads.
    GameObject* notifications = GameObject::Create("NotificationManager");
    notifications->AddComponent<NotificationService>();
    notifications->AddComponent<NotificationManager>();
    GameObject::Create("DailyRetentionCaller")->AddComponent<DailyRetentionCaller>();
    auto* flags =
        GameObject::Create("ShowAdsFlag_ServerDownload")->AddComponent<ShowAdsFlag_ServerDownload>();
    flags->dontDestroyOnLoad = true;
    flags->serverUrlForLinks = ContentSettings::Instance().AdFlagAddress();
    auto* start = GameObject::Create("StartScreen")->AddComponent<StartScreen>();
    Prefabs::ConsentPanel(start);
}

} // namespace Scenes
