/*
 * Hands button requests to the ShowAdsController instance. Both rewarded operations meet in
 * RequestRewarded, while the interstitial goes straight to the façade with no reachability test.
 */
#include "ads/AdCaller.h"

#include "ads/ShowAdsController.h"
#include "core/Data_Container.h"
#include "platform/log/Check.h"
#include "platform/net/Network.h"

PR_DESCRIBE(AdCaller) {
    type.Operation("ShowStaticAd", &AdCaller::ShowStaticAd);
    type.Operation("ShowRewardedAd", &AdCaller::ShowRewardedAd);
    type.Operation("ShowRewardedAdWithNo", &AdCaller::ShowRewardedAdWithNo);
    type.StaticOperation("IsInternetAvailable", &AdCaller::IsInternetAvailable);
}

bool AdCaller::IsInternetAvailable() {
    return Network::IsReachable();
}

void AdCaller::RequestRewarded(int32_t rewardedAdId) {
    // Tested before the façade is looked up, so an offline request needs no façade and leaves the
    // previously stored reward id as it was.
    if (!IsInternetAvailable()) return;
    ShowAdsController* facade = ShowAdsController::Instance();
    PR_REQUIRE(facade, "ads: no ad façade to ask for a rewarded video");
    // ShowRewardedAd on the façade takes no argument, so the id has to be in place before the
    // call.
    Data_Container::currentRewardedAdId = rewardedAdId;
    facade->ShowRewardedAd();
}

void AdCaller::ShowStaticAd() {
    ShowAdsController* facade = ShowAdsController::Instance();
    PR_REQUIRE(facade, "ads: no ad façade to ask for an interstitial");
    facade->ShowInterstitialAd();
}

void AdCaller::ShowRewardedAd() {
    RequestRewarded(9999);
}

void AdCaller::ShowRewardedAdWithNo(int32_t rewardedAdId) {
    RequestRewarded(rewardedAdId);
}
