/*
 * Passes the activation of its object on to the façade, whose switch and spacing tests still
 * apply, so an opened panel does not always bring an ad.
 */
#include "ads/ShowInterstitialAd.h"

#include "ads/ShowAdsController.h"
#include "platform/log/Check.h"
#include "platform/net/Network.h"

PR_DESCRIBE(ShowInterstitialAd) {
    type.StaticOperation("IsInternetAvailable", &ShowInterstitialAd::IsInternetAvailable);
}

bool ShowInterstitialAd::IsInternetAvailable() {
    return Network::IsReachable();
}

void ShowInterstitialAd::OnEnable() {
    ShowAdsController* facade = ShowAdsController::Instance();
    PR_REQUIRE(facade, "ads: no ad façade to ask for an interstitial");
    facade->ShowInterstitialAd();
}
