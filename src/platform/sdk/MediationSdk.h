#pragma once
// Stands in for the ad-mediation SDK (AppLovin MAX) that serves interstitials and rewarded
// videos. Like the real one it is initialised with an SDK key and reports completion later,
// loads ads per ad-unit id and says whether one is ready, shows a ready ad full screen, and
// raises every event on a thread of its own: the game must hand its work to the main thread.
// The ads it "serves" are drawn by the game's interface (FullScreenAdView), and whether a
// load fills, and how long it takes, follow the settings per ad unit, drawn from a seeded
// generator so that tests see the same fills on every run.
//
// Events of one show, in order: displayed, revenue paid, then clicked for each click on the
// ad, for a rewarded video received reward once it has played to the end, and hidden when
// the player closes it. A show of an ad that is not ready, or while another full-screen ad
// shows, raises display failed alone.
//
// Consent: the has-user-consent, do-not-sell and age-restricted answers apply to the requests
// made after them. Without consent (or with either of the others) ads are non-personalised
// and carry no tracking identifier; Requests() keeps what each request carried.
//
// Calls come from the main thread; the events and the ready tests may be read from any.

#include "platform/engine/Event.h"
#include "platform/engine/SystemRegistry.h"
#include "platform/sdk/AdSdkSettings.h"
#include "platform/sdk/MediationTypes.h"
#include "platform/sdk/SdkEvent.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

class FullScreenAdView;
class MediationDebuggerView;
class SdkWorker;

class MediationSdk : public EngineSystem {
public:
    // The events of one ad kind. The received-reward event is raised for rewarded videos only.
    struct AdEvents {
        SdkEvent<std::string, MediationAdInfo> onAdLoaded;
        SdkEvent<std::string, MediationAdError> onAdLoadFailed;
        SdkEvent<std::string, MediationAdInfo> onAdDisplayed;
        SdkEvent<std::string, MediationAdError, MediationAdInfo> onAdDisplayFailed;
        SdkEvent<std::string, MediationAdInfo> onAdClicked;
        SdkEvent<std::string, MediationAdInfo> onAdHidden;
        SdkEvent<std::string, MediationAdInfo> onAdRevenuePaid;
        SdkEvent<std::string, MediationReward, MediationAdInfo> onAdReceivedReward;
    };

    enum class UnitState { Idle, Loading, Ready, Failed, Showing };
    struct UnitStatus {
        std::string adUnitId;
        AdKind kind = AdKind::Interstitial;
        UnitState state = UnitState::Idle;
        int loads = 0, fills = 0, failures = 0, shows = 0;
        AdUnitBehaviour behaviour;
    };

    MediationSdk();
    ~MediationSdk() override;

    // The stand-in of the running engine, created on first use.
    static MediationSdk& Get();

    // ---- what the game calls (main thread) ----
    SdkEvent<MediationSdkConfiguration> onSdkInitialized;
    AdEvents interstitial;
    AdEvents rewarded;

    void SetSdkKey(const std::string& key);
    // Asynchronous: onSdkInitialized follows after the settings' init latency. Without an SDK
    // key it logs an error and never completes.
    void InitializeSdk();
    bool IsInitialized() const { return initialized.load(); }
    bool HasSdkKey() const { return !sdkKey.empty(); }

    void LoadInterstitial(const std::string& adUnitId) { Load(AdKind::Interstitial, adUnitId); }
    void LoadRewardedAd(const std::string& adUnitId) { Load(AdKind::Rewarded, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const {
        return IsReady(AdKind::Interstitial, adUnitId);
    }
    bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(AdKind::Rewarded, adUnitId); }
    void ShowInterstitial(const std::string& adUnitId) { Show(AdKind::Interstitial, adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) { Show(AdKind::Rewarded, adUnitId); }

    void SetHasUserConsent(bool value);
    void SetDoNotSell(bool value);
    void SetIsAgeRestrictedUser(bool value);
    bool HasUserConsent() const;
    bool IsDoNotSell() const;
    bool IsAgeRestrictedUser() const;

    void ShowMediationDebugger();
    void HideMediationDebugger();
    bool IsMediationDebuggerShowing() const;

    // ---- for the game's ad layer: pausing what runs under a full-screen ad (main thread) ----
    Event<AdKind> onFullScreenAdOpened;
    Event<AdKind> onFullScreenAdClosed;
    bool IsShowingFullScreenAd() const { return showingView != nullptr; }
    FullScreenAdView* ShowingView() const { return showingView; }

    // ---- behaviour of the stand-in (tests and settings) ----
    // Takes the behaviour values and the seed (restarting the fill generator); the key and
    // unit ids stay the game's to pass.
    void Configure(const AdSdkSettings& settings);
    const AdSdkSettings& Settings() const { return settings; }
    void SetUnitBehaviour(const std::string& adUnitId, const AdUnitBehaviour& behaviour);
    // Offline, loads fail with the no-network error.
    void SetNetworkReachable(bool reachable);
    std::vector<MediationAdRequest> Requests() const;
    std::vector<UnitStatus> Units() const;
    // Waits (real time, at most `seconds`) until the SDK's thread has nothing left to do.
    bool WaitUntilIdle(double seconds) const;
    // True on the SDK's own thread.
    bool OnSdkThread() const;
    // Latencies count the game's unscaled time from now on instead of real time (a headless
    // run, which goes faster than the clock): what is due by a frame has been delivered, on
    // the SDK's thread, when the frame begins.
    void UseGameClock();

    // The game clock moves on (see UseGameClock).
    void BeginFrame() override;

    // ---- called by the ad view (main thread) ----
    void ViewClicked(FullScreenAdView& view);
    void ViewRewardEarned(FullScreenAdView& view);
    void ViewClosed(FullScreenAdView& view);
    void DebuggerClosed(MediationDebuggerView& view);

private:
    struct Unit {
        UnitStatus status;
        int generation = 0; // each load request; a stale outcome is dropped
    };
    using UnitKey = std::pair<AdKind, std::string>;

    void Load(AdKind kind, const std::string& adUnitId);
    bool IsReady(AdKind kind, const std::string& adUnitId) const;
    void Show(AdKind kind, const std::string& adUnitId);
    AdEvents& EventsOf(AdKind kind) { return kind == AdKind::Interstitial ? interstitial : rewarded; }
    Unit& UnitOf(AdKind kind, const std::string& adUnitId); // under the lock
    MediationAdInfo InfoFor(AdKind kind, const std::string& adUnitId, bool personalized) const;
    void DisplayFailed(AdKind kind, const std::string& adUnitId, int code, const std::string& message);

    AdSdkSettings settings;
    std::string sdkKey;
    std::atomic<bool> initialized{false};
    bool initializing = false;

    mutable std::mutex mutex; // guards what follows
    std::map<UnitKey, Unit> units;
    std::vector<MediationAdRequest> requests;
    std::mt19937 fills;
    std::string advertisingId;
    int consent = -1; // unknown until the game sets it; unknown counts as no
    bool doNotSell = false;
    bool ageRestricted = false;
    bool networkReachable = true;

    // Main thread only.
    FullScreenAdView* showingView = nullptr;
    MediationDebuggerView* debuggerView = nullptr;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    std::unique_ptr<SdkWorker> worker; // last: joined before the rest goes
};
