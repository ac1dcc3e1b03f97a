// The façade's checks and the interstitial and rewarded controller over the mediation SDK
// stand-in: start-up in either order, spacing, retries, rewards and pausing under an ad.

#include "ads/AdsFixture.h"

#include "ads/AdCaller.h"
#include "ads/ShowInterstitialAd.h"
#include "ads/ShowRewardedAd.h"
#include "ads/WatchVideoStore.h"
#include "core/PrefKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/sdk/FullScreenAdView.h"

#include <thread>

namespace {

struct FullScreenAds : AdsFixture {
    // Loads one rewarded video and plays it to the end: its reward goes out, then it closes.
    void WatchRewardedToTheEnd() {
        ASSERT_TRUE(sdk.IsRewardedAdReady("video"));
        facade->lastTimeRewardedAdCalled = Time::GameTime() - facade->rewardedAdDelayTime - 1;
        facade->ShowRewardedAd();
        ASSERT_TRUE(sdk.IsShowingFullScreenAd());
        for (int i = 0; i < 10 && !sdk.ShowingView()->RewardEarned(); ++i)
            Frame();
        ASSERT_TRUE(sdk.ShowingView()->RewardEarned());
        sdk.ShowingView()->Close();
        ASSERT_TRUE(Settle());
    }
};

// Whichever of the SDK's readiness and the applied document comes second initialises.
void InitialisesOnTheSecondOf(FullScreenAds& f, bool documentFirst) {
    if (documentFirst) {
        f.ApplyDocument(false, true); // before the controllers even start
        EXPECT_FALSE(f.full->isLocallyInitializedFlag);
        f.Boot(); // the SDK's event's queued call initialises
    } else {
        f.Boot();
        EXPECT_FALSE(f.full->isLocallyInitializedFlag); // the SDK's call stopped: no document yet
        f.ApplyDocument(false, true);
    }
    EXPECT_TRUE(f.full->isLocallyInitializedFlag);
    EXPECT_FALSE(f.full->interstitialInitializedLocally); // its flag was off
    EXPECT_TRUE(f.full->rewardedInitializedLocally);
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(f.Loads(AdKind::Interstitial), 0);
    EXPECT_EQ(f.Loads(AdKind::Rewarded), 1);
    EXPECT_TRUE(f.sdk.IsRewardedAdReady("video"));
    EXPECT_FALSE(f.full->IsRewardedInProgress());
    // A second applied entry changes nothing.
    f.facade->InitialAdsCallForAllNetworks();
    EXPECT_EQ(f.Loads(AdKind::Rewarded), 1);
}

TEST_F(FullScreenAds, SdkReadyBeforeTheDocument) {
    InitialisesOnTheSecondOf(*this, false);
}

TEST_F(FullScreenAds, DocumentAppliedBeforeTheSdkIsReady) {
    InitialisesOnTheSecondOf(*this, true);
}

TEST_F(FullScreenAds, SpacingIsTestedBeforeTheAvailabilityQuestion) {
    Boot();
    sdk.SetUnitBehaviour("inter", {0.f, 0.01f}); // loads fail: every question that is asked loads
    struct Case {
        const char* what;
        bool flag;
        float delay;
        float sinceLast; // game-clock seconds since the last interstitial was handed to the SDK
        bool asked;
    };
    const Case cases[] = {
        {"first one at 0.5 s with the defaults", true, 10, 0.5f + 10, true},
        {"9 s after the last one", true, 10, 9, false},
        {"just at the spacing", true, 10, 10, false},
        {"10.5 s after the last one", true, 10, 10.5f, true},
        {"flag off", false, 10, 30, false},
        {"a 60 s spacing, game clock 49 s", true, 60, 49 + 10, false},
        {"a 60 s spacing, game clock 50.5 s", true, 60, 50.5f + 10, true},
    };
    for (const Case& c : cases) {
        facade->showInterstitialAdsFlag = c.flag;
        facade->interstitialAdDelayTime = c.delay;
        facade->lastTimeInterstitialAdCalled = Time::GameTime() - c.sinceLast;
        const int before = Loads(AdKind::Interstitial);
        facade->ShowInterstitialAd();
        EXPECT_EQ(Loads(AdKind::Interstitial) - before, c.asked ? 1 : 0) << c.what;
        ASSERT_TRUE(Settle()); // the failure clears the in-progress mark again
    }
}

TEST_F(FullScreenAds, APanelThatOpensAsksEachTimeAndTheSpacingDropsTheSecond) {
    Boot();
    ApplyDocument(true, true);
    ASSERT_TRUE(Settle());
    for (int i = 0; i < 40; ++i) // past the first spacing
        Frame();
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    panel->AddComponent<ShowInterstitialAd>();
    GameObject* videoPanel = GameObject::Create("VideoPanel");
    videoPanel->SetActive(false);
    auto* video = videoPanel->AddComponent<ShowRewardedAd>();
    video->rewardedAdId = 9999;

    panel->SetActive(true);
    ASSERT_TRUE(sdk.IsShowingFullScreenAd());
    const float shown = facade->lastTimeInterstitialAdCalled;
    for (int i = 0; i < 10 && !sdk.ShowingView()->CloseAvailable(); ++i)
        Frame();
    sdk.ShowingView()->Close();
    ASSERT_TRUE(Settle()); // the hidden event starts the next load
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(sdk.IsInterstitialReady("inter"));
    panel->SetActive(false);
    panel->SetActive(true); // within the spacing: dropped
    EXPECT_FALSE(sdk.IsShowingFullScreenAd());
    EXPECT_EQ(facade->lastTimeInterstitialAdCalled, shown);

    // The rewarded panel stores its id before asking, and only when online.
    Data_Container::currentRewardedAdId = 1;
    Network::SetOffline(true);
    video->gameObject->SetActive(true);
    EXPECT_EQ(Data_Container::currentRewardedAdId, 1);
    video->gameObject->SetActive(false);
    Network::SetOffline(false);
    video->gameObject->SetActive(true);
    EXPECT_EQ(Data_Container::currentRewardedAdId, 9999);
    EXPECT_TRUE(sdk.IsShowingFullScreenAd());
    sdk.ShowingView()->Close();
    ASSERT_TRUE(Settle());
}

TEST_F(FullScreenAds, FailedLoadsRetryOnTheirSchedules) {
    Boot();
    sdk.SetUnitBehaviour("inter", {0.f, 0.01f});
    sdk.SetUnitBehaviour("video", {0.f, 0.01f});
    struct Case {
        AdKind kind;
        std::vector<float> gaps; // between a load and the next, game-clock seconds
        float quiet;             // then this long without a load (0: not tested)
    };
    const Case cases[] = {
        {AdKind::Interstitial, {2, 4, 8, 16}, 90},
        {AdKind::Rewarded, {2, 4, 8, 16, 32, 64, 64}, 0},
    };
    const float dt = 0.25f;
    for (const Case& c : cases) {
        const bool inter = c.kind == AdKind::Interstitial;
        full->isLocallyInitializedFlag = false; // each kind's own document
        ApplyDocument(inter, !inter);
        ASSERT_EQ(Loads(c.kind), 1); // the first load, now
        float total = c.quiet;
        for (float g : c.gaps)
            total += g + 2 * dt;
        std::vector<float> times{Time::GameTime()};
        for (float t : LoadTimes(c.kind, total + 1, dt))
            times.push_back(t);
        ASSERT_GE(times.size(), c.gaps.size() + 1) << (inter ? "interstitial" : "rewarded");
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            const float gap = times[i + 1] - times[i];
            EXPECT_GE(gap, c.gaps[i] - 0.01f) << "retry " << i + 1;
            EXPECT_LE(gap, c.gaps[i] + 2 * dt + 0.01f) << "retry " << i + 1;
        }
        if (inter) {
            EXPECT_EQ(times.size(), c.gaps.size() + 1); // the fifth failure ends interstitials
            EXPECT_TRUE(full->IsInterstitialInProgress());
            EXPECT_EQ(full->InterstitialRetryAttempt(), 5);
        }
    }
    // A success resets the count: the next failure waits 2 s again.
    sdk.SetUnitBehaviour("video", {1.f, 0.01f});
    LoadTimes(AdKind::Rewarded, 70, dt);
    EXPECT_EQ(full->RewardedRetryAttempt(), 0);
    EXPECT_TRUE(sdk.IsRewardedAdReady("video"));
}

TEST_F(FullScreenAds, RewardsGoByTheStoredIdAndArriveOnTheMainThreadOnce) {
    Boot();
    ApplyDocument(false, true);
    ASSERT_TRUE(Settle());
    auto* videoStore = GameObject::Create("Store")->AddComponent<WatchVideoStore>();
    videoStore->numberOfvideo = {5};
    videoStore->watchVideoReward = {100};
    Frame(); // the store registers itself
    ASSERT_EQ(data->watchVideoStore.Get(), videoStore);
    struct Case {
        int32_t id;
        int32_t coins;
        int32_t storeCount;
    };
    const Case cases[] = {{9999, 1000, 0}, {999, 1000, 0}, {0, 0, 1}, {7, 0, 1}};
    for (const Case& c : cases) {
        data->SetCoins(0);
        Log::ClearHistory();
        Data_Container::currentRewardedAdId = c.id;
        WatchRewardedToTheEnd();
        EXPECT_EQ(data->Coins(), c.coins) << c.id;
        EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), c.storeCount) << c.id;
        EXPECT_TRUE(Log::HistoryContains(Log::Channel::Plain, "Rewarded ad received reward")) << c.id;
        EXPECT_EQ(Data_Container::currentRewardedAdId, c.id);
        EXPECT_EQ(Log::HistoryContains(Log::Channel::Error, "grants nothing"), c.id == 7) << c.id;
        ASSERT_TRUE(Settle()); // the next video loads on the hidden event
    }
}

TEST_F(FullScreenAds, BadEventsAreLoggedAndCreditNothing) {
    Boot();
    ApplyDocument(true, true);
    ASSERT_TRUE(Settle());
    data->SetCoins(0);
    Data_Container::currentRewardedAdId = 9999;
    Log::ClearHistory();

    // An event for a unit this game never asked for.
    sdk.rewarded.onAdReceivedReward.Raise("someone-else", {"coins", 1}, {});
    sdk.interstitial.onAdLoaded.Raise("someone-else", {});
    // A reward with no video being shown.
    sdk.rewarded.onAdReceivedReward.Raise("video", {"coins", 1}, {});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(data->Coins(), 0);
    EXPECT_TRUE(Log::HistoryContains(Log::Channel::Error, "unknown unit 'someone-else'"));
    EXPECT_TRUE(Log::HistoryContains(Log::Channel::Error, "no rewarded video being shown"));

    // A show while another ad shows: refused, and the spacing clock keeps its value.
    facade->lastTimeInterstitialAdCalled = -100;
    facade->ShowInterstitialAd();
    ASSERT_TRUE(sdk.IsShowingFullScreenAd());
    facade->lastTimeRewardedAdCalled = -100;
    full->ShowRewardedAd();
    EXPECT_EQ(sdk.ShowingView()->Kind(), AdKind::Interstitial);
    EXPECT_EQ(facade->lastTimeRewardedAdCalled, -100);
    EXPECT_TRUE(Log::HistoryContains(Log::Channel::Error, "while another ad shows"));

    // The same reward raised twice for one video pays once.
    for (int i = 0; i < 10 && !sdk.ShowingView()->CloseAvailable(); ++i)
        Frame();
    sdk.ShowingView()->Close();
    ASSERT_TRUE(Settle());
    WatchRewardedToTheEnd();
    EXPECT_EQ(data->Coins(), 1000);
    sdk.rewarded.onAdReceivedReward.Raise("video", {"coins", 1}, {});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(data->Coins(), 1000);
}

TEST_F(FullScreenAds, GameTimeAndSoundStandStillUnderAFullScreenAd) {
    AudioSystem& audio = engine.System<AudioSystem>();
    Boot();
    ApplyDocument(true, false);
    ASSERT_TRUE(Settle());
    Time::SetTimeScale(0.5f);
    facade->lastTimeInterstitialAdCalled = -100;
    facade->ShowInterstitialAd();
    ASSERT_TRUE(sdk.IsShowingFullScreenAd());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(audio.ListenerPaused());
    EXPECT_EQ(facade->lastTimeInterstitialAdCalled, Time::GameTime());
    const float clock = Time::GameTime();
    for (int i = 0; i < 10 && !sdk.ShowingView()->CloseAvailable(); ++i)
        Frame();
    EXPECT_EQ(Time::GameTime(), clock);
    sdk.ShowingView()->Close();
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(audio.ListenerPaused());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Log::HistoryContains(Log::Channel::Plain, "Interstitial dismissed"));
    Time::SetTimeScale(1);
}

TEST_F(FullScreenAds, OfflineRewardedRequestsStoreNoIdAndShowNothing) {
    Boot();
    ApplyDocument(false, true);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(sdk.IsRewardedAdReady("video"));
    Network::SetOffline(true);
    Data_Container::currentRewardedAdId = 5;
    auto* caller = GameObject::Create("Buttons")->AddComponent<AdCaller>();
    caller->ShowRewardedAd();
    caller->ShowRewardedAdWithNo(0);
    EXPECT_EQ(Data_Container::currentRewardedAdId, 5);
    facade->ShowRewardedAd(); // reaching the façade: no ad counts as available
    EXPECT_FALSE(sdk.IsShowingFullScreenAd());
    Network::SetOffline(false);
}

} // namespace
