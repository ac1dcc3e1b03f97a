#pragma once
// Stands in for the banner-ad SDK (Google AdMob). Like the real one it takes a request
// configuration (child-directed tag, test devices) and an iOS pause-on-background option, and
// initialises asynchronously, handing its completion handler the state of every mediation
// adapter (the list comes from the settings) on a thread of its own. Banners (BannerView)
// are made per ad unit with one of the listed sizes at one of the listed positions; whether
// a load fills, and how long it takes, follow the settings per ad unit, drawn from a seeded
// generator.
//
// Consent: without the player's consent, or with a request that asks for non-personalised
// ads ("npa" = "1"), requests carry no tracking identifier; Requests() keeps what each carried.
//
// Calls come from the main thread; load outcomes and initialisation arrive on the SDK's thread.

#include "platform/engine/SystemRegistry.h"
#include "platform/sdk/AdSdkSettings.h"
#include "platform/sdk/BannerTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

class BannerView;
class SdkWorker;

class BannerSdk : public EngineSystem {
public:
    BannerSdk();
    ~BannerSdk() override;

    // The stand-in of the running engine, created on first use.
    static BannerSdk& Get();

    void SetiOSAppPauseOnBackground(bool value) { pauseOnBackground = value; }
    bool IOSAppPauseOnBackground() const { return pauseOnBackground; }
    void SetRequestConfiguration(const RequestConfiguration& configuration);
    RequestConfiguration GetRequestConfiguration() const;
    // Asynchronous: `onComplete` runs on the SDK's thread after the settings' init latency.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool IsInitialized() const { return initialized.load(); }

    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position);
    // Banners made and not destroyed.
    std::vector<std::shared_ptr<BannerView>> LiveBanners() const;

    void SetHasUserConsent(bool value);
    bool HasUserConsent() const;

    // ---- behaviour of the stand-in (tests and settings) ----
    void Configure(const AdSdkSettings& settings);
    void SetUnitBehaviour(const std::string& adUnitId, const AdUnitBehaviour& behaviour);
    void SetNetworkReachable(bool reachable);
    std::vector<BannerAdRequestRecord> Requests() const;
    bool WaitUntilIdle(double seconds) const;
    bool OnSdkThread() const;
    // Latencies count the game's unscaled time from now on instead of real time (a headless
    // run, which goes faster than the clock): what is due by a frame has been delivered, on
    // the SDK's thread, when the frame begins.
    void UseGameClock();

    // The game clock moves on (see UseGameClock); then the strips follow the banners' state.
    void BeginFrame() override;

    // ---- called by BannerView ----
    // Records the request and draws its outcome; false when the load cannot even start.
    void StartLoad(const std::weak_ptr<BannerView>& view, const std::string& adUnitId,
                   const AdRequest& request, int generation);

private:
    AdSdkSettings settings;
    std::atomic<bool> initialized{false};
    bool initializing = false;
    bool pauseOnBackground = false;

    mutable std::mutex mutex; // guards what follows
    RequestConfiguration configuration;
    std::vector<BannerAdRequestRecord> requests;
    std::mt19937 fills;
    std::string advertisingId;
    bool consent = false;
    bool networkReachable = true;

    std::vector<std::weak_ptr<BannerView>> banners; // main thread
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::unique_ptr<SdkWorker> worker; // last: joined before the rest goes
};
