#include "ads/ShowAdsController.h"

#include "platform/log/Log.h"

PR_DESCRIBE(ShowAdsController) {
    type.Operation("InitialAdsCallForAllNetworks", &ShowAdsController::InitialAdsCallForAllNetworks);
    type.Operation("LoadBannerAd", &ShowAdsController::LoadBannerAd);
    type.Operation("ShowBannerAd", &ShowAdsController::ShowBannerAd);
    type.Operation("HideBannerAd", &ShowAdsController::HideBannerAd);
    type.Operation("DestroyBannerAd", &ShowAdsController::DestroyBannerAd);
    type.Operation("ShowInterstitialAd", &ShowAdsController::ShowInterstitialAd);
    type.Operation("ShowRewardedAd", &ShowAdsController::ShowRewardedAd);
    type.Property("showInterstitialAdsFlag", &ShowAdsController::showInterstitialAdsFlag);
    type.Property("showRewardedInterstitialAdsFlag", &ShowAdsController::showRewardedInterstitialAdsFlag);
    type.Property("showRewardedAdsFlag", &ShowAdsController::showRewardedAdsFlag);
    type.Property("showBannerAdsFlag", &ShowAdsController::showBannerAdsFlag);
    type.Property("showCustomNativeAdsFlag", &ShowAdsController::showCustomNativeAdsFlag);
    type.Property("showAdmonNativeAdsFlag", &ShowAdsController::showAdmonNativeAdsFlag);
    type.Property("interstitialAdDelayTime", &ShowAdsController::interstitialAdDelayTime);
    type.Property("rewardedAdDelayTime", &ShowAdsController::rewardedAdDelayTime);
    type.Property("lastTimeRewardedAdCalled", &ShowAdsController::lastTimeRewardedAdCalled);
    type.Property("lastTimeInterstitialAdCalled", &ShowAdsController::lastTimeInterstitialAdCalled);
    type.Property("bannerCountType", &ShowAdsController::bannerCountType, {"SingleBanner", "DualBanner"});
    type.Property("bannerLoadCount", &ShowAdsController::bannerLoadCount);
}

// The network layers arrive next; until then every request is named in the log and dropped.
void ShowAdsController::InitialAdsCallForAllNetworks() {
    Log::Plain("ads: no ad network in this build yet");
}
void ShowAdsController::LoadBannerAd() {}
void ShowAdsController::ShowBannerAd() {}
void ShowAdsController::HideBannerAd() {}
void ShowAdsController::DestroyBannerAd() {}
void ShowAdsController::ShowInterstitialAd() {
    Log::Plain("ads: no interstitial in this build yet");
}
void ShowAdsController::ShowRewardedAd() {
    Log::Plain("ads: no rewarded video in this build yet");
}
