/*
 * Sends its rewardedAdId to AdCaller on each activation, without testing the network first;
 * IsInternetAvailable is a separate query for others.
 */
#include "ads/ShowRewardedAd.h"

#include "ads/AdCaller.h"
#include "platform/net/Network.h"

PR_DESCRIBE(ShowRewardedAd) {
    type.StaticOperation("IsInternetAvailable", &ShowRewardedAd::IsInternetAvailable);
    type.Property("rewardedAdId", &ShowRewardedAd::rewardedAdId);
}

bool ShowRewardedAd::IsInternetAvailable() {
    return Network::IsReachable();
}

void ShowRewardedAd::OnEnable() {
    AdCaller::RequestRewarded(rewardedAdId);
}
