#pragma once
// The game's layer over the mediation SDK for the two full-screen kinds: interstitials and
// rewarded videos. It initialises the SDK when it starts, sets up the two ad units once both
// the SDK is ready and the ad-flag document has been applied, keeps one ad of each kind
// loaded, retries failed loads with growing delays and hands an earned reward to the data
// container. The SDK raises its events on its own thread: every handler that touches the
// engine, the SDK or the coins hands its work to the main thread (MainThreadDispatcher).
// While a full-screen ad shows, game time and sound stand still.

#include "core/Singleton.h"
#include "platform/engine/Event.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ApplovinAdsController : public Singleton<ApplovinAdsController> {
    PR_COMPONENT(ApplovinAdsController, Singleton<ApplovinAdsController>)
public:
    std::string MaxSdkKey;
    std::string InterstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
    std::string RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
    bool isLocallyInitializedFlag = false;
    bool interstitialInitializedLocally = false;
    bool rewardedInitializedLocally = false;

    // Whether the ad-flag document has been applied; unset, the downloader's own mark says.
    static inline std::function<bool()> adFlagsApplied;

    // The load marks are written by the loaded handlers on the SDK's thread too.
    bool IsInterstitialInProgress() const { return marks->interstitialInProgress.load(); }
    bool IsRewardedInProgress() const { return marks->rewardedInProgress.load(); }
    int32_t InterstitialRetryAttempt() const { return marks->interstitialRetryAttempt.load(); }
    int32_t RewardedRetryAttempt() const { return marks->rewardedRetryAttempt.load(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitializeAllAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    bool IsInterstitialAdAvailable();
    bool IsRewardedAdAvailable();
    void ShowInterstitialAd();
    void ShowRewardedAd();
    static bool IsInternetAvailable();

    // Main-thread work of the handlers.
    void RetryAdLoadingOnFailed();
    void LoadNewAdOnFinish();
    void RetryRewardedAdOnFailed();
    void RetryAdLoadingOnFailedToShow();
    void RetryRewardedAdOnFailedToDisplay();
    void ReloadRewardedAdOnFinished();
    // The main-thread half of the received-reward handler.
    void GrantReward();

protected:
    void OnDestroyed() override;

private:
    struct LoadMarks {
        std::atomic<bool> interstitialInProgress{false};
        std::atomic<bool> rewardedInProgress{false};
        std::atomic<int32_t> interstitialRetryAttempt{0};
        std::atomic<int32_t> rewardedRetryAttempt{0};
    };

    void SubscribeInterstitialHandlers();
    void SubscribeRewardedHandlers();
    void FullScreenOpened();
    void FullScreenClosed();

    // Shared with the handlers, which may outlive this component by one event.
    std::shared_ptr<LoadMarks> marks = std::make_shared<LoadMarks>();
    std::vector<std::function<void()>> unsubscribe; // one per handler subscribed
    bool interstitialSubscribed = false;
    bool rewardedSubscribed = false;
    bool rewardPending = false; // a rewarded video was handed to the SDK and has not paid yet
    EventConnection opened, closed;
    bool pausedByAd = false;
    float timeScaleBeforeAd = 1;
    bool listenerPausedBeforeAd = false;
};
