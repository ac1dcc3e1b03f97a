/*
 * Checks ad requests against the switches and spacing times held in this object, then passes them
 * to one of two controllers: ApplovinAdsController for interstitials and rewarded videos,
 * AdmobAdsController for banners. InitialAdsCallForAllNetworks starts both sides once the settings
 * are in place. Loading a banner may have to wait for its SDK and retries on a timer, while a
 * full-screen request that fails a test is dropped, not queued.
 */
#include "ads/ShowAdsController.h"

#include "ads/AdmobAdsController.h"
#include "ads/ApplovinAdsController.h"
#include "platform/engine/Time.h"
#include "platform/log/Check.h"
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
    // The names stand in the order of the enum's values: SingleBanner is 0, DualBanner is 1.
    type.Property("bannerCountType", &ShowAdsController::bannerCountType, {"SingleBanner", "DualBanner"});
    type.Property("bannerLoadCount", &ShowAdsController::bannerLoadCount);
}

void ShowAdsController::InitialAdsCallForAllNetworks() {
    // The banners do not wait for the full-screen kinds.
    if (ApplovinAdsController* full = ApplovinAdsController::Instance())
        full->InitializeAllAds();
    else
        Log::Error("ads: no interstitial and rewarded controller to initialise");
    if (showBannerAdsFlag) LoadBannerAd();
}

void ShowAdsController::LoadBannerAd() {
    // Tested again although the start-up call has just done so, because a delayed retry also
    // enters here and the switch may have been turned off since.
    if (!showBannerAdsFlag) return;
    if (AdmobAdsController::isAdmobInitialized) {
        AdmobAdsController* banners = AdmobAdsController::Instance();
        PR_REQUIRE(banners, "ads: no banner controller to request banners from");
        banners->RequestBannerAd();
        return;
    }
    // The banner SDK is not ready yet: try again a little later, three times at most.
    if (bannerLoadCount <= 2) {
        // Counting before the delay is worked out makes the waits grow: counts 0, 1 and 2 give 5,
        // 10 and 15 seconds, and at 3 the test above fails. Nothing here sets the count back, so
        // separate calls share the same three retries.
        ++bannerLoadCount;
        Invoke("LoadBannerAd", 5.f * static_cast<float>(bannerLoadCount));
    }
}

// Goes straight to the banner controller, as do hiding and removing; of the banner methods only
// LoadBannerAd looks at showBannerAdsFlag.
void ShowAdsController::ShowBannerAd() {
    AdmobAdsController* banners = AdmobAdsController::Instance();
    PR_REQUIRE(banners, "ads: no banner controller to show banners");
    banners->ShowBannerAd();
}

void ShowAdsController::HideBannerAd() {
    AdmobAdsController* banners = AdmobAdsController::Instance();
    PR_REQUIRE(banners, "ads: no banner controller to hide banners");
    banners->HideBannerAd();
}

void ShowAdsController::DestroyBannerAd() {
    AdmobAdsController* banners = AdmobAdsController::Instance();
    PR_REQUIRE(banners, "ads: no banner controller to remove banners");
    banners->DestroyBannerAd();
}

// The availability question comes only after the spacing test: it starts a load when no ad
// is ready, and a request that comes too early must start none.
void ShowAdsController::ShowInterstitialAd() {
    if (!showInterstitialAdsFlag) return;
    // With the defaults the sum is -10 + 10 = 0, so the first interstitial may show as soon as the
    // clock is past 0. A downloaded delay of 30 gives -10 + 30 = 20, and the first one then waits
    // until after second 20. The comparison is strict: a request exactly at the limit is still
    // refused. The last-shown time is only read here, not moved on.
    if (!(Time::GameTime() > lastTimeInterstitialAdCalled + interstitialAdDelayTime)) return;
    ApplovinAdsController* full = ApplovinAdsController::Instance();
    PR_REQUIRE(full, "ads: no interstitial controller to show an interstitial");
    if (full->IsInterstitialAdAvailable()) full->ShowInterstitialAd();
}

void ShowAdsController::ShowRewardedAd() {
    if (!showRewardedAdsFlag) return;
    // The same spacing test with its own clock value and delay, so an interstitial does not push
    // back a rewarded video through this check.
    if (!(Time::GameTime() > lastTimeRewardedAdCalled + rewardedAdDelayTime)) return;
    ApplovinAdsController* full = ApplovinAdsController::Instance();
    PR_REQUIRE(full, "ads: no rewarded controller to show a rewarded video");
    if (full->IsRewardedAdAvailable()) full->ShowRewardedAd();
}
