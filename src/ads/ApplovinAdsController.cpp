/*
 * Loads, shows and reloads interstitials and rewarded videos through the mediation SDK. Start
 * subscribes to the SDK's initialisation event, which queues InitializeAllAds; that subscribes the
 * ad handlers and starts the first loads. Afterwards failed loads and closed ads lead back to
 * IsInterstitialAdAvailable and IsRewardedAdAvailable, which begin a load when no ad is ready and
 * none is under way. The shared marks record loads under way and failures in a row, while
 * rewardPending ties a reward to a video that was shown.
 */
#include "ads/ApplovinAdsController.h"

#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "core/Data_Container.h"
#include "core/MainThreadDispatcher.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Time.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/sdk/MediationSdk.h"

#include <algorithm>
#include <exception>

// RetryAdLoadingOnFailed and RetryRewardedAdOnFailed pass two of these operation names to Invoke
// as strings, so a rename here has to be made there as well.
PR_DESCRIBE(ApplovinAdsController) {
    type.Operation("InitializeAllAds", &ApplovinAdsController::InitializeAllAds);
    type.Operation("InitializeInterstitialAds", &ApplovinAdsController::InitializeInterstitialAds);
    type.Operation("InitializeRewardedAds", &ApplovinAdsController::InitializeRewardedAds);
    type.Operation("LoadInterstitial", &ApplovinAdsController::LoadInterstitial);
    type.Operation("LoadRewardedAd", &ApplovinAdsController::LoadRewardedAd);
    type.Operation("IsInterstitialAdAvailable", &ApplovinAdsController::IsInterstitialAdAvailable);
    type.Operation("IsRewardedAdAvailable", &ApplovinAdsController::IsRewardedAdAvailable);
    type.Operation("ShowInterstitialAd", &ApplovinAdsController::ShowInterstitialAd);
    type.Operation("ShowRewardedAd", &ApplovinAdsController::ShowRewardedAd);
    type.Operation("RetryAdLoadingOnFailedToShow", &ApplovinAdsController::RetryAdLoadingOnFailedToShow);
    type.Operation("RetryRewardedAdOnFailedToDisplay",
                   &ApplovinAdsController::RetryRewardedAdOnFailedToDisplay);
    type.Operation("ReloadRewardedAdOnFinished", &ApplovinAdsController::ReloadRewardedAdOnFinished);
    type.StaticOperation("IsInternetAvailable", &ApplovinAdsController::IsInternetAvailable);
    type.Property("MaxSdkKey", &ApplovinAdsController::MaxSdkKey);
    type.Property("InterstitialAdUnitId", &ApplovinAdsController::InterstitialAdUnitId);
    type.Property("RewardedAdUnitId", &ApplovinAdsController::RewardedAdUnitId);
    type.Property("isInterstitialInProgress", &ApplovinAdsController::IsInterstitialInProgress);
    type.Property("isRewardedInProgress", &ApplovinAdsController::IsRewardedInProgress);
    type.Property("isLocallyInitializedFlag", &ApplovinAdsController::isLocallyInitializedFlag);
    type.Property("interstitialRetryAttempt", &ApplovinAdsController::InterstitialRetryAttempt);
    type.Property("interstitialInitializedLocally", &ApplovinAdsController::interstitialInitializedLocally);
    type.Property("rewardedRetryAttempt", &ApplovinAdsController::RewardedRetryAttempt);
    type.Property("rewardedInitializedLocally", &ApplovinAdsController::rewardedInitializedLocally);
}

namespace {
// Runs `body`; a failure inside is written to the error log and ends the step.
template <typename F> void Guarded(const char* step, F body) {
    try {
        body();
    } catch (const std::exception& e) {
        Log::Error("ads: ", step, " failed: ", e.what());
    } catch (...) {
        Log::Error("ads: ", step, " failed");
    }
}
// The same for a ready test, which then answers false.
template <typename F> bool GuardedTest(const char* step, F body) {
    // Stays false when `body` throws, because the assignment is then never reached.
    bool answer = false;
    Guarded(step, [&] { answer = body(); });
    return answer;
}

// The delay before the next load after `attempt` failures in a row: 2, 4, 8, ... up to 64 s.
float RetryDelay(int32_t attempt) {
    // Attempt 1 gives 1 << 1 = 2 s, attempt 3 gives 8 s, and attempts 6 and 7 both give 64 s. The
    // clamp also keeps the shift count valid however long the row of failures grows.
    return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

// Work for the main thread on behalf of the controller `self`; dropped if it is gone by then.
void OnMainThread(const Ref<ApplovinAdsController>& self, void (ApplovinAdsController::*work)()) {
    // The controller is looked up when the work runs, not when it is queued, since it may be
    // destroyed in between.
    MainThreadDispatcher::Enqueue([self, work] {
        if (ApplovinAdsController* c = self.Get()) (c->*work)();
    });
}
void LogOnMainThread(std::string line) {
    MainThreadDispatcher::Enqueue([line = std::move(line)] { Log::Error(line); });
}
} // namespace

bool ApplovinAdsController::IsInternetAvailable() {
    return Network::IsReachable();
}

void ApplovinAdsController::Start() {
    Guarded("starting the mediation SDK", [&] {
        MediationSdk& sdk = MediationSdk::Get();
        Ref<ApplovinAdsController> self(this);
        // Subscribed before InitializeSdk is called, so that an event raised during initialisation
        // is not missed. The handler only queues work, because it runs on the SDK's thread.
        int id = sdk.onSdkInitialized.Subscribe([self](const MediationSdkConfiguration&) {
            OnMainThread(self, &ApplovinAdsController::InitializeAllAds);
        });
        unsubscribe.push_back([&sdk, id] { sdk.onSdkInitialized.Unsubscribe(id); });
        sdk.SetSdkKey(MaxSdkKey);
        sdk.InitializeSdk();
    });
}

void ApplovinAdsController::OnEnable() {
    MediationSdk* sdk = gameObject->GetEngine().FindSystem<MediationSdk>();
    if (!sdk) sdk = &MediationSdk::Get();
    // These handlers hold a bare `this`, so they must be disconnected before the controller goes;
    // OnDisable does that.
    opened = sdk->onFullScreenAdOpened.Connect([this](AdKind) { FullScreenOpened(); });
    closed = sdk->onFullScreenAdClosed.Connect([this](AdKind) { FullScreenClosed(); });
}

void ApplovinAdsController::OnDisable() {
    // Disconnecting comes first, so that no later opened event can pause the game again after
    // FullScreenClosed has restored it.
    opened.Disconnect();
    closed.Disconnect();
    FullScreenClosed(); // game time and sound never stay stopped behind a gone controller
}

void ApplovinAdsController::OnDestroyed() {
    // Handlers already raised still find `marks`; their queued work finds no controller.
    for (auto& drop : unsubscribe)
        drop();
    // Emptying the list keeps any handler from being unsubscribed a second time with an old id.
    unsubscribe.clear();
    Singleton::OnDestroyed();
}

void ApplovinAdsController::FullScreenOpened() {
    // A second opened event must not save the state again. With a time scale of 0.5, the first
    // event saves 0.5 and sets 0; saving once more would store 0, and closing the ad would leave
    // the game stopped.
    if (pausedByAd) return;
    pausedByAd = true;
    timeScaleBeforeAd = Time::TimeScale();
    Time::SetTimeScale(0);
    if (AudioSystem* audio = gameObject->GetEngine().FindSystem<AudioSystem>()) {
        // The earlier state is kept because the sound may already have been paused for another
        // reason, and closing the ad must not switch it on then.
        listenerPausedBeforeAd = audio->ListenerPaused();
        audio->SetListenerPaused(true);
    }
}

void ApplovinAdsController::FullScreenClosed() {
    // Makes the call harmless when no ad has paused the game, as when OnDisable runs during normal
    // play; the saved values would be stale then.
    if (!pausedByAd) return;
    pausedByAd = false;
    Time::SetTimeScale(timeScaleBeforeAd);
    if (AudioSystem* audio = gameObject->GetEngine().FindSystem<AudioSystem>())
        audio->SetListenerPaused(listenerPausedBeforeAd);
}

// ---- initialisation ---------------------------------------------------------------------------

void ApplovinAdsController::InitializeAllAds() {
    // May be called repeatedly. Until the SDK is initialised and the flags are applied it returns
    // without setting isLocallyInitializedFlag, so a later call can finish the work. A kind whose
    // placement flag is off is not set up here, but its first load request still sets it up.
    Guarded("initialising the ad units", [&] {
        if (isLocallyInitializedFlag) return;
        // The downloader's mark, unless a test stands in for it.
        const bool applied = adFlagsApplied ? adFlagsApplied() : [] {
            // With no downloader instance the flags count as not applied.
            ShowAdsFlag_ServerDownload* flags = ShowAdsFlag_ServerDownload::Instance();
            return flags && flags->dataDownloadedFromServerFlag;
        }();
        if (!MediationSdk::Get().IsInitialized() || !applied) return; // the later of the two goes on
        ShowAdsController* facade = ShowAdsController::Instance();
        PR_REQUIRE(facade, "ads: no ad façade to read the placement flags from");
        // A kind already set up on demand keeps its handlers: subscribing twice would
        // credit every reward twice.
        if (facade->showInterstitialAdsFlag && !interstitialInitializedLocally) InitializeInterstitialAds();
        if (facade->showRewardedAdsFlag && !rewardedInitializedLocally) InitializeRewardedAds();
        // Set last, so that a call stopped by the missing façade does not block the next one.
        isLocallyInitializedFlag = true;
    });
}

void ApplovinAdsController::InitializeInterstitialAds() {
    Guarded("initialising interstitials", [&] {
        // Must be set before LoadInterstitial is called: while it is false, LoadInterstitial calls
        // this method instead of loading, and the two would call each other without end.
        interstitialInitializedLocally = true;
        SubscribeInterstitialHandlers();
        if (!marks->interstitialInProgress) LoadInterstitial();
    });
}

void ApplovinAdsController::InitializeRewardedAds() {
    Guarded("initialising rewarded videos", [&] {
        // Set first for the same reason as with interstitials: LoadRewardedAd comes back here
        // while it is false.
        rewardedInitializedLocally = true;
        SubscribeRewardedHandlers();
        if (!marks->rewardedInProgress) LoadRewardedAd();
    });
}

void ApplovinAdsController::SubscribeInterstitialHandlers() {
    // Initialising can be requested more than once, and each further round would add a second set
    // of handlers that answers the same events.
    if (interstitialSubscribed) return;
    interstitialSubscribed = true;
    MediationSdk& sdk = MediationSdk::Get();
    MediationSdk::AdEvents& e = sdk.interstitial;
    Ref<ApplovinAdsController> self(this);
    // The loaded handler holds the marks themselves, not the controller, so it can write them on
    // the SDK's thread even while the controller is being destroyed.
    std::shared_ptr<LoadMarks> m = marks;
    // The handlers keep a copy of the id. If InterstitialAdUnitId changes after this point, events
    // for the new id are treated as foreign.
    const std::string unit = InterstitialAdUnitId;
    // Events for another ad unit are none of this controller's business.
    auto foreign = [unit](const std::string& adUnitId, const char* event) {
        if (adUnitId == unit) return false;
        LogOnMainThread("ads: interstitial " + std::string(event) + " for unknown unit '" + adUnitId +
                        "' ignored");
        return true;
    };
    // The SDK's event is captured by reference and has to outlive the stored function. Subscribe
    // runs first, as an argument of the call, and its id is then recorded for OnDestroyed.
    auto keep = [&](auto& event, int id) { unsubscribe.push_back([&event, id] { event.Unsubscribe(id); }); };

    keep(e.onAdLoaded, e.onAdLoaded.Subscribe([m, foreign](const std::string& u, const MediationAdInfo&) {
        if (foreign(u, "loaded")) return;
        Log::Plain("Interstitial loaded");
        // The count is reset before the mark is cleared. In the other order, the main thread could
        // start a new load that fails in between, and that failure would be wiped from the count.
        m->interstitialRetryAttempt = 0;
        m->interstitialInProgress = false;
    }));
    keep(e.onAdLoadFailed,
         e.onAdLoadFailed.Subscribe([self, foreign](const std::string& u, const MediationAdError&) {
             // The retry is queued because it uses Invoke and the SDK, which belong to the main
             // thread.
             if (!foreign(u, "load failed"))
                 OnMainThread(self, &ApplovinAdsController::RetryAdLoadingOnFailed);
         }));
    keep(e.onAdDisplayFailed,
         e.onAdDisplayFailed.Subscribe(
             [self, foreign](const std::string& u, const MediationAdError&, const MediationAdInfo&) {
                 if (!foreign(u, "display failed"))
                     OnMainThread(self, &ApplovinAdsController::RetryAdLoadingOnFailedToShow);
             }));
    keep(e.onAdHidden, e.onAdHidden.Subscribe([self, foreign](const std::string& u, const MediationAdInfo&) {
        // A closed interstitial is used up, so dismissal is the moment to fetch the next one.
        if (!foreign(u, "hidden")) OnMainThread(self, &ApplovinAdsController::LoadNewAdOnFinish);
    }));
    keep(e.onAdRevenuePaid, e.onAdRevenuePaid.Subscribe([](const std::string&, const MediationAdInfo&) {}));
}

void ApplovinAdsController::SubscribeRewardedHandlers() {
    // Matters more here than for interstitials, since the reward event is among those subscribed.
    if (rewardedSubscribed) return;
    rewardedSubscribed = true;
    MediationSdk& sdk = MediationSdk::Get();
    MediationSdk::AdEvents& e = sdk.rewarded;
    Ref<ApplovinAdsController> self(this);
    std::shared_ptr<LoadMarks> m = marks;
    const std::string unit = RewardedAdUnitId;
    auto foreign = [unit](const std::string& adUnitId, const char* event) {
        if (adUnitId == unit) return false;
        LogOnMainThread("ads: rewarded " + std::string(event) + " for unknown unit '" + adUnitId +
                        "' ignored");
        return true;
    };
    auto keep = [&](auto& event, int id) { unsubscribe.push_back([&event, id] { event.Unsubscribe(id); }); };

    keep(e.onAdLoaded, e.onAdLoaded.Subscribe([m, foreign](const std::string& u, const MediationAdInfo&) {
        if (foreign(u, "loaded")) return;
        Log::Plain("Rewarded ad loaded");
        // Same order as for interstitials: first the count, then the mark that lets another load
        // begin.
        m->rewardedRetryAttempt = 0;
        m->rewardedInProgress = false;
    }));
    keep(e.onAdLoadFailed,
         e.onAdLoadFailed.Subscribe([self, foreign](const std::string& u, const MediationAdError&) {
             if (!foreign(u, "load failed"))
                 OnMainThread(self, &ApplovinAdsController::RetryRewardedAdOnFailed);
         }));
    keep(e.onAdDisplayFailed,
         e.onAdDisplayFailed.Subscribe(
             [self, foreign](const std::string& u, const MediationAdError&, const MediationAdInfo&) {
                 if (!foreign(u, "display failed"))
                     OnMainThread(self, &ApplovinAdsController::RetryRewardedAdOnFailedToDisplay);
             }));
    keep(e.onAdDisplayed, e.onAdDisplayed.Subscribe([](const std::string&, const MediationAdInfo&) {}));
    keep(e.onAdClicked, e.onAdClicked.Subscribe([](const std::string&, const MediationAdInfo&) {}));
    keep(e.onAdHidden, e.onAdHidden.Subscribe([self, foreign](const std::string& u, const MediationAdInfo&) {
        // Queued through the same dispatcher as GrantReward. ReloadRewardedAdOnFinished clears
        // rewardPending, so a reward is paid only if its work runs before this one.
        if (!foreign(u, "hidden")) OnMainThread(self, &ApplovinAdsController::ReloadRewardedAdOnFinished);
    }));
    keep(e.onAdReceivedReward,
         e.onAdReceivedReward.Subscribe(
             [self, foreign](const std::string& u, const MediationReward&, const MediationAdInfo&) {
                 if (foreign(u, "reward")) return;
                 Log::Plain("Rewarded ad received reward");
                 // Only the fact of the reward is passed on; its contents are unused, and
                 // GrantReward takes the id from Data_Container.
                 OnMainThread(self, &ApplovinAdsController::GrantReward);
             }));
    keep(e.onAdRevenuePaid, e.onAdRevenuePaid.Subscribe([](const std::string&, const MediationAdInfo&) {}));
}

// ---- loading and showing ----------------------------------------------------------------------

void ApplovinAdsController::LoadInterstitial() {
    Guarded("loading an interstitial", [&] {
        if (!interstitialInitializedLocally) {
            // Load on demand: InitializeInterstitialAds sets the flag, subscribes the handlers and
            // calls back into this method, which then gets past this test. The handlers are thus
            // in place before the first load can answer.
            InitializeInterstitialAds();
            return;
        }
        // Set before the SDK is called. The loaded handler clears it on another thread, so setting
        // it afterwards could overwrite a quick answer and leave the mark on, which would block
        // further loads from IsInterstitialAdAvailable.
        marks->interstitialInProgress = true;
        MediationSdk::Get().LoadInterstitial(InterstitialAdUnitId);
    });
}

void ApplovinAdsController::LoadRewardedAd() {
    Guarded("loading a rewarded video", [&] {
        if (!rewardedInitializedLocally) {
            InitializeRewardedAds();
            return;
        }
        // Set ahead of the call for the same reason as the interstitial mark.
        marks->rewardedInProgress = true;
        MediationSdk::Get().LoadRewardedAd(RewardedAdUnitId);
    });
}

// More than a question: when the SDK is initialised but has no ad ready, it also starts a load,
// unless one is under way. The retry and dismissal handlers call it for that effect and ignore the
// answer. Offline it returns false before any load, so a retry that comes due offline loads
// nothing, and the next call with a connection starts the load.
bool ApplovinAdsController::IsInterstitialAdAvailable() {
    return GuardedTest("asking for an interstitial", [&] {
        if (!IsInternetAvailable()) return false;
        MediationSdk& sdk = MediationSdk::Get();
        if (sdk.IsInitialized()) {
            if (sdk.IsInterstitialReady(InterstitialAdUnitId)) return true;
            if (!marks->interstitialInProgress) LoadInterstitial();
        }
        return false;
    });
}

// Works like IsInterstitialAdAvailable, including the load it starts, so asking for a rewarded
// video also prepares one.
bool ApplovinAdsController::IsRewardedAdAvailable() {
    return GuardedTest("asking for a rewarded video", [&] {
        if (!IsInternetAvailable()) return false;
        MediationSdk& sdk = MediationSdk::Get();
        if (sdk.IsInitialized()) {
            if (sdk.IsRewardedAdReady(RewardedAdUnitId)) return true;
            if (!marks->rewardedInProgress) LoadRewardedAd();
        }
        return false;
    });
}

void ApplovinAdsController::ShowInterstitialAd() {
    Guarded("showing an interstitial", [&] {
        MediationSdk& sdk = MediationSdk::Get();
        // An ad that is not ready ends the call silently and starts no load; that is left to
        // IsInterstitialAdAvailable.
        if (!sdk.IsInterstitialReady(InterstitialAdUnitId)) return;
        if (sdk.IsShowingFullScreenAd()) {
            Log::Error("ads: an interstitial was asked for while another ad shows; not shown");
            return;
        }
        sdk.ShowInterstitial(InterstitialAdUnitId);
        // Reached only after the SDK has been asked to show the ad, so a refused request leaves
        // the façade's time unchanged.
        if (ShowAdsController* facade = ShowAdsController::Instance())
            facade->lastTimeInterstitialAdCalled = Time::GameTime();
    });
}

void ApplovinAdsController::ShowRewardedAd() {
    Guarded("showing a rewarded video", [&] {
        MediationSdk& sdk = MediationSdk::Get();
        if (!sdk.IsRewardedAdReady(RewardedAdUnitId)) return;
        if (sdk.IsShowingFullScreenAd()) {
            Log::Error("ads: a rewarded video was asked for while another ad shows; not shown");
            return;
        }
        // Set before the video is handed over, so that the mark is already there for any event the
        // call brings about. GrantReward refuses a reward without it.
        rewardPending = true;
        sdk.ShowRewardedAd(RewardedAdUnitId);
        if (ShowAdsController* facade = ShowAdsController::Instance())
            facade->lastTimeRewardedAdCalled = Time::GameTime();
    });
}

// ---- the handlers' main-thread work -------------------------------------------------------------

void ApplovinAdsController::RetryAdLoadingOnFailed() {
    // The count goes up before the delay is worked out, so failures 1 to 4 wait 2, 4, 8 and 16 s,
    // and the fifth ends the retries. A successful load sets it back to 0.
    const int32_t attempt = ++marks->interstitialRetryAttempt;
    if (attempt > 4) {
        // The in-progress mark stays set: no more interstitials in this launch.
        Log::Plain("ads: interstitial loads failed ", attempt, " times in a row; no more tries");
        return;
    }
    // Cleared before the wait, or the delayed check would find a load under way and start none. A
    // check made during the wait may therefore load sooner; the delayed one then finds that load
    // running or its ad ready.
    marks->interstitialInProgress = false;
    Invoke("IsInterstitialAdAvailable", RetryDelay(attempt));
}

void ApplovinAdsController::LoadNewAdOnFinish() {
    Log::Plain("Interstitial dismissed");
    // Without this, a mark still set would keep the check below from loading the next
    // interstitial.
    marks->interstitialInProgress = false;
    IsInterstitialAdAvailable();
}

void ApplovinAdsController::RetryRewardedAdOnFailed() {
    Guarded("retrying a rewarded video", [&] {
        // Unlike interstitials, there is no last attempt: after the sixth failure in a row the
        // tries go on every 64 s until a load succeeds.
        const int32_t attempt = ++marks->rewardedRetryAttempt;
        marks->rewardedInProgress = false;
        Invoke("IsRewardedAdAvailable", RetryDelay(attempt));
    });
}

void ApplovinAdsController::RetryAdLoadingOnFailedToShow() {
    // The ad could not be shown, so the check is free to load another at once, without the growing
    // delay used after failed loads.
    marks->interstitialInProgress = false;
    IsInterstitialAdAvailable();
}

void ApplovinAdsController::RetryRewardedAdOnFailedToDisplay() {
    // The video did not appear, so it can earn nothing; leaving the mark set would let a stray
    // reward event pay out. The loaded handler has already cleared the load mark, so the check can
    // start a new load.
    rewardPending = false;
    IsRewardedAdAvailable();
}

void ApplovinAdsController::ReloadRewardedAdOnFinished() {
    rewardPending = false; // a video closed before its end pays nothing
    IsRewardedAdAvailable();
}

void ApplovinAdsController::GrantReward() {
    // Lets one shown video pay at most once: ShowRewardedAd sets the mark, and the first reward
    // clears it. A second reward event for the same video, or one handled after the video was
    // closed, stops here.
    if (!rewardPending) {
        Log::Error("ads: a reward arrived for no rewarded video being shown; nothing granted");
        return;
    }
    // Cleared before the payment, so that a repeated event finds it already off.
    rewardPending = false;
    const int32_t id = Data_Container::currentRewardedAdId;
    // This test only decides on the log line; RewardedAdWatched is called for every id.
    if (id != 0 && id != 999 && id != 9999) Log::Error("ads: reward id ", id, " grants nothing");
    Data_Container* data = Data_Container::Instance();
    PR_REQUIRE(data, "ads: no data container to grant the reward of id ", id);
    data->RewardedAdWatched();
}
