#pragma once
// The start scene's ad services in a test engine: the main-thread dispatcher, the data
// container and the "Ads" object (façade, full-screen and banner controllers) over the SDK
// stand-ins, with short latencies, a network that reads as reachable and an in-memory store.

#include "ads/AdmobAdsController.h"
#include "ads/ApplovinAdsController.h"
#include "ads/ShowAdsController.h"
#include "core/Data_Container.h"
#include "core/MainThreadDispatcher.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/sdk/BannerSdk.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiFixture.h"

#include <memory>

struct AdsFixture : UiFixture {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    MediationSdk& sdk = engine.System<MediationSdk>();
    BannerSdk& banners = engine.System<BannerSdk>();
    bool documentApplied = false;
    ShowAdsController* facade = nullptr;
    ApplovinAdsController* full = nullptr;
    AdmobAdsController* banner = nullptr;
    Data_Container* data = nullptr;

    AdsFixture() {
        PreferenceStore::SetCurrent(store.get());
        Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        AdmobAdsController::isAdmobInitialized = false;
        ApplovinAdsController::adFlagsApplied = [this] { return documentApplied; };
        Data_Container::currentRewardedAdId = 0;
        AdSdkSettings s;
        s.initLatencySeconds = 0.01f;
        s.defaultUnit = {1.f, 0.01f};
        s.interstitialCloseDelaySeconds = 0.05f;
        s.rewardedVideoSeconds = 0.05f;
        sdk.Configure(s);
        banners.Configure(s);
        GameObject::Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
        data = GameObject::Create("Data_Container")->AddComponent<Data_Container>();
        GameObject* ads = GameObject::Create("Ads");
        facade = ads->AddComponent<ShowAdsController>();
        full = ads->AddComponent<ApplovinAdsController>();
        full->MaxSdkKey = "test-key";
        full->InterstitialAdUnitId = "inter";
        full->RewardedAdUnitId = "video";
        banner = ads->AddComponent<AdmobAdsController>();
        banner->_bannerID = "top-right";
        banner->_bannerID_2 = "top-left";
    }
    ~AdsFixture() override {
        EXPECT_TRUE(Settle());
        ApplovinAdsController::adFlagsApplied = nullptr;
        AdmobAdsController::isAdmobInitialized = false;
        Network::SetReachability(std::nullopt);
        PreferenceStore::SetCurrent(nullptr);
    }

    // Waits for the SDKs' threads, then runs two frames: the queued work runs on the first.
    bool Settle() {
        bool idle = sdk.WaitUntilIdle(5) && banners.WaitUntilIdle(5);
        Frame();
        Frame();
        return idle;
    }
    // The controllers start and the mediation SDK reports itself ready.
    void Boot() {
        Frame();
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(sdk.IsInitialized());
    }
    // What the ad-flag document does when it turns the full-screen kinds on.
    void ApplyDocument(bool interstitials = true, bool rewarded = true) {
        facade->showInterstitialAdsFlag = interstitials;
        facade->showRewardedAdsFlag = rewarded;
        documentApplied = true;
        facade->InitialAdsCallForAllNetworks();
    }
    const MediationSdk::UnitStatus* Unit(AdKind kind, const std::string& id) const {
        static MediationSdk::UnitStatus found;
        for (const MediationSdk::UnitStatus& u : sdk.Units())
            if (u.kind == kind && u.adUnitId == id) return &(found = u);
        return nullptr;
    }
    int Loads(AdKind kind) const {
        const MediationSdk::UnitStatus* u = Unit(kind, kind == AdKind::Interstitial ? "inter" : "video");
        return u ? u->loads : 0;
    }
    // Runs frames of `dt` game seconds until `seconds` have passed, letting every SDK event
    // arrive between frames; the game-clock time of each new load of the kind.
    std::vector<float> LoadTimes(AdKind kind, float seconds, float dt = 0.25f) {
        std::vector<float> times;
        int seen = Loads(kind);
        for (float t = 0; t < seconds; t += dt) {
            engine.Step(dt);
            EXPECT_TRUE(sdk.WaitUntilIdle(5));
            for (int n = Loads(kind); seen < n; ++seen)
                times.push_back(Time::GameTime());
        }
        return times;
    }
};
