#pragma once
// The one door every screen asks for ads through. It holds the placement settings (a switch
// per kind of ad and the least game-clock time between two full-screen ads, filled at start-up
// from the ad-flag document), the game-clock times the last interstitial and rewarded video
// were shown, and the banner layout; it checks each request against them and hands it to the
// network layer that serves it.

#include "core/Singleton.h"

#include <cstdint>

class ShowAdsController : public Singleton<ShowAdsController> {
    PR_COMPONENT(ShowAdsController, Singleton<ShowAdsController>)
public:
    enum class BannerCountType : int32_t { SingleBanner = 0, DualBanner = 1 };

    bool showInterstitialAdsFlag = false;
    bool showRewardedInterstitialAdsFlag = false; // copied from the ad-flag document only
    bool showRewardedAdsFlag = false;
    bool showBannerAdsFlag = false;
    bool showCustomNativeAdsFlag = false;
    bool showAdmonNativeAdsFlag = false; // copied from the ad-flag document only
    float interstitialAdDelayTime = 10;  // game-clock seconds between interstitials
    float rewardedAdDelayTime = 30;      // game-clock seconds between rewarded videos
    float lastTimeRewardedAdCalled = -30;
    float lastTimeInterstitialAdCalled = -10;
    float lastTimeRewardedInterstitialAdCalled = -10;
    BannerCountType bannerCountType = BannerCountType::DualBanner;
    int32_t bannerLoadCount = 0; // delayed banner retries scheduled in this launch

    // Once per applied ad-flag entry.
    void InitialAdsCallForAllNetworks();
    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void ShowInterstitialAd();
    void ShowRewardedAd();
};
