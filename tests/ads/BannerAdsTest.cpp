// Banners: the layouts the façade's choice gives, replacing, hiding, and the façade's delayed
// retries while the banner SDK is not ready.

#include "ads/AdsFixture.h"

#include "platform/log/Log.h"
#include "platform/sdk/BannerView.h"

namespace {

struct BannerAds : AdsFixture {
    // The banner SDK reports these adapters when it is ready.
    void StartBannerSdk(std::vector<std::pair<std::string, bool>> adapters) {
        // Starts from the settings the fixture made and replaces only the adapters, so the short
        // latencies stay. It has to come before the first frame, on which the controllers start.
        AdSdkSettings s = sdk.Settings();
        s.adapters = std::move(adapters);
        banners.Configure(s);
        Frame();
        ASSERT_TRUE(Settle());
    }
};

TEST_F(BannerAds, TheLayoutGivesTheBannersTheirUnitsSizesAndPositions) {
    struct Want {
        std::string unit;
        AdSize size;
        AdPosition position;
    };
    struct Case {
        const char* what;
        ShowAdsController::BannerCountType layout;
        int32_t singleSize;
        AdPosition singlePosition;
        // In the order they are checked: the first against bannerView, the second, if there is
        // one, against bannerView_2.
        std::vector<Want> banners;
    };
    const AdSize smart = AdSize::SmartBanner();
    // The dual layout ignores the single-mode size and position: its banners go to the two top
    // corners although Top is set. The single layout uses the first unit wherever it is placed. A
    // size number outside the list, here 7, falls back to the smart banner.
    const Case cases[] = {
        {"dual",
         ShowAdsController::BannerCountType::DualBanner,
         1,
         AdPosition::Top,
         {{"top-right", AdSize::Banner(), AdPosition::TopRight},
          {"top-left", AdSize::Banner(), AdPosition::TopLeft}}},
        {"single leaderboard at the bottom",
         ShowAdsController::BannerCountType::SingleBanner,
         4,
         AdPosition::Bottom,
         {{"top-right", AdSize::Leaderboard(), AdPosition::Bottom}}},
        {"single, size out of the list",
         ShowAdsController::BannerCountType::SingleBanner,
         7,
         AdPosition::Top,
         {{"top-right", smart, AdPosition::Top}}},
    };
    StartBannerSdk({{"GADMobileAds", true}});
    ASSERT_TRUE(AdmobAdsController::isAdmobInitialized);
    facade->showBannerAdsFlag = true;
    for (const Case& c : cases) {
        facade->bannerCountType = c.layout;
        banner->adSize_InSingleMode = static_cast<AdmobAdsController::BannerSize>(c.singleSize);
        banner->adPosition_InSingleMode = c.singlePosition;
        facade->LoadBannerAd();
        // A request replaces the banners of its layout: never more than two.
        EXPECT_LE(banners.LiveBanners().size(), 2u) << c.what;
        // In a single layout only the first view is checked, because bannerView_2 may still hold a
        // banner from an earlier dual request.
        std::vector<std::shared_ptr<BannerView>> made{banner->bannerView};
        if (c.banners.size() > 1) made.push_back(banner->bannerView_2);
        for (size_t i = 0; i < made.size(); ++i) {
            ASSERT_TRUE(made[i]) << c.what;
            EXPECT_FALSE(made[i]->IsDestroyed()) << c.what;
            EXPECT_EQ(made[i]->AdUnitId(), c.banners[i].unit) << c.what;
            EXPECT_EQ(made[i]->Size(), c.banners[i].size) << c.what;
            EXPECT_EQ(made[i]->Position(), c.banners[i].position) << c.what;
        }
        // These two fields describe the first banner, also when there are two.
        EXPECT_EQ(banner->adSize, c.banners[0].size) << c.what;
        EXPECT_EQ(banner->adPosition, c.banners[0].position) << c.what;
        ASSERT_TRUE(Settle());
    }
    // The next dual request destroys both old banners before making its own.
    std::shared_ptr<BannerView> oldFirst = banner->bannerView, oldSecond = banner->bannerView_2;
    facade->bannerCountType = ShowAdsController::BannerCountType::DualBanner;
    facade->LoadBannerAd();
    EXPECT_TRUE(oldFirst->IsDestroyed());
    EXPECT_TRUE(oldSecond->IsDestroyed());
    EXPECT_EQ(banners.LiveBanners().size(), 2u);
    ASSERT_TRUE(Settle());
    // The single layout hides only its own banner, though a dual request made a second one.
    facade->bannerCountType = ShowAdsController::BannerCountType::DualBanner;
    facade->LoadBannerAd();
    ASSERT_TRUE(Settle());
    std::shared_ptr<BannerView> second = banner->bannerView_2;
    // The layout changes without a new request, so both banners are still up. Hiding, showing and
    // destroying go by the layout set at the time of the call, and the second banner is left
    // alone.
    facade->bannerCountType = ShowAdsController::BannerCountType::SingleBanner;
    facade->HideBannerAd();
    EXPECT_TRUE(banner->bannerView->IsHidden());
    EXPECT_FALSE(second->IsHidden());
    facade->ShowBannerAd();
    EXPECT_FALSE(banner->bannerView->IsHidden());
    facade->DestroyBannerAd();
    EXPECT_TRUE(banner->bannerView->IsDestroyed());
    EXPECT_FALSE(second->IsDestroyed());
}

TEST_F(BannerAds, OneReadyAdapterIsEnoughAndEveryOneIsLogged) {
    Log::ClearHistory();
    // The adapter that is not ready comes first, which shows that it neither ends the walk nor
    // spoils the result.
    StartBannerSdk({{"Slow", false}, {"Quick", true}});
    EXPECT_TRUE(AdmobAdsController::isAdmobInitialized);
    EXPECT_TRUE(Log::HistoryContains(Log::Channel::Plain, "Adapter: Slow not ready."));
    EXPECT_TRUE(Log::HistoryContains(Log::Channel::Plain, "Adapter: Quick is initialized."));
    EXPECT_TRUE(banners.GetRequestConfiguration().testDeviceIds.at(0) == "SIMULATOR");
}

TEST_F(BannerAds, NotReadyTheFacadeRetriesAfterFiveTenAndFifteenSecondsThenStops) {
    StartBannerSdk({{"Never", false}});
    ASSERT_FALSE(AdmobAdsController::isAdmobInitialized);
    facade->showBannerAdsFlag = true;
    const float start = Time::GameTime();
    facade->LoadBannerAd();
    // The waits are 5, 10 and 15 s, so the calls fall at 0, 5, 15 and 30 s. The count goes to 1, 2
    // and 3 on the first three. The last call leaves it at 3, so only three times are recorded.
    std::vector<float> calls{0}; // game-clock seconds after the first call when the count grew
    int32_t count = facade->bannerLoadCount;
    ASSERT_EQ(count, 1);
    const float dt = 0.25f;
    for (float t = 0; t < 45; t += dt) {
        engine.Step(dt);
        if (facade->bannerLoadCount != count) {
            count = facade->bannerLoadCount;
            calls.push_back(Time::GameTime() - start);
        }
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NEAR(calls[1], 5, dt + 0.01f);
    // Each wait can end up to one frame late, and the second starts from the late end of the
    // first, hence two frames of tolerance here and one above.
    EXPECT_NEAR(calls[2], 15, 2 * dt + 0.01f);
    EXPECT_EQ(facade->bannerLoadCount, 3);
    EXPECT_FALSE(facade->IsInvoking("LoadBannerAd")); // the call at 30 s scheduled none
    EXPECT_TRUE(banners.LiveBanners().empty());

    // A later direct call requests the banners once the SDK is ready.
    AdmobAdsController::isAdmobInitialized = true;
    facade->LoadBannerAd();
    EXPECT_EQ(banners.LiveBanners().size(), 2u);
}

TEST_F(BannerAds, ARetryFindsTheSdkReadyAndRequests) {
    StartBannerSdk({{"Never", false}});
    facade->showBannerAdsFlag = true;
    facade->LoadBannerAd();
    EXPECT_TRUE(banners.LiveBanners().empty());
    AdmobAdsController::isAdmobInitialized = true;
    // Six seconds, enough for the retry due at 5 s.
    for (float t = 0; t < 6; t += 0.25f)
        engine.Step(0.25f);
    EXPECT_EQ(banners.LiveBanners().size(), 2u);
    // Still 1 from the first call: a call that finds the SDK ready does not raise the count.
    EXPECT_EQ(facade->bannerLoadCount, 1);
}

} // namespace
