/*
 * Runs the banner SDK inside a headless UI engine and checks its start-up, banner placement,
 * lifecycle and consent handling. The SDK answers on a thread of its own, where the callbacks
 * write to a shared event log. The test thread waits on that log and then steps a frame, after
 * which the banner's strip can be checked on screen. Latencies are cut to a hundredth of a second,
 * except where the game clock is tested.
 */
#include "platform/sdk/BannerSdk.h"
#include "platform/log/Log.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/SdkEventLog.h"
#include "platform/ui/UiFixture.h"

#include <thread>

namespace {

struct BannerFixture : UiFixture {
    BannerSdk& sdk = engine.System<BannerSdk>();
    SdkEventLog events;
    std::thread::id mainThread = std::this_thread::get_id();

    BannerFixture() {
        AdSdkSettings s;
        s.initLatencySeconds = 0.01f;
        // Fill rate first, then latency in seconds: each request is filled after 0.01 s.
        s.defaultUnit = {1.f, 0.01f};
        s.adapters = {{"First", false}, {"Second", true}};
        sdk.Configure(s);
    }
    // The log goes before the engine: nothing may reach it after this.
    ~BannerFixture() override { EXPECT_TRUE(sdk.WaitUntilIdle(5)); }
    std::shared_ptr<BannerView> Make(const std::string& unit, AdSize size, AdPosition at) {
        auto b = sdk.CreateBanner(unit, size, at);
        // The callbacks run later on the SDK's thread, so the unit name is captured by copy; the
        // reference parameter may be gone by then.
        b->onAdLoaded.Subscribe([this, unit] { events.Add(unit + " loaded"); });
        b->onAdFailedToLoad.Subscribe(
            [this, unit](const LoadAdError& e) { events.Add(unit + " failed " + std::to_string(e.code)); });
        return b;
    }
    // Loads and waits for the outcome; the strip follows on the next frame.
    void Load(BannerView& b, const AdRequest& request = {}) {
        // Counted before the request, so the wait is for one event more than there are now and the
        // helper can be used repeatedly in a test.
        size_t before = events.Names().size();
        b.LoadAd(request);
        ASSERT_TRUE(events.WaitFor(before + 1));
        Frame();
    }
};

TEST_F(BannerFixture, InitialisationReportsTheAdaptersInOrderOnItsOwnThread) {
    std::vector<std::string> seen;
    std::thread::id on;
    sdk.Initialize([&](const InitializationStatus& status) {
        on = std::this_thread::get_id();
        for (const auto& [name, a] : status.adapters)
            seen.push_back(name + (a.state == AdapterState::Ready ? " ready" : " not ready"));
        // Must come last: the test thread reads `seen` and `on` as soon as this event arrives, so
        // both have to be written by then.
        events.Add("done");
    });
    EXPECT_FALSE(sdk.IsInitialized());
    ASSERT_TRUE(events.WaitFor(1));
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_NE(on, mainThread);
    EXPECT_EQ(seen, (std::vector<std::string>{"First not ready", "Second ready"}));
}

// A headless run steps frames faster than the clock on the wall: on the game clock the SDK
// still answers at the game time a window would see, with no real time passing.
TEST_F(BannerFixture, OnTheGameClockLatenciesCountFrameTime) {
    AdSdkSettings s;
    s.initLatencySeconds = 0.5f;
    s.defaultUnit = {1.f, 0.5f};
    sdk.Configure(s);
    sdk.UseGameClock();
    std::thread::id on;
    sdk.Initialize([&](const InitializationStatus&) { on = std::this_thread::get_id(); });
    auto b = Make("unit", AdSize::Banner(), AdPosition::TopRight);
    b->LoadAd({});
    // Frames of 0.125 s reach the 0.5 s latency on the fourth, and the remaining two leave time
    // for the strip to appear. 0.125 is exact in binary, so the sum carries no rounding error.
    for (int frame = 1; frame <= 6; ++frame) {
        engine.Step(0.125f);
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame <= 3) { // 0.375 s have passed
            EXPECT_FALSE(sdk.IsInitialized());
            EXPECT_FALSE(b->IsShowing());
        }
    }
    EXPECT_TRUE(sdk.IsInitialized());
    // Even when frames drive the clock, callbacks stay off the main thread.
    EXPECT_NE(on, mainThread);
    EXPECT_TRUE(b->IsShowing());
    EXPECT_EQ(events.Names(), std::vector<std::string>{"unit loaded"});
    EXPECT_TRUE(events.NoneOn(mainThread));
}

TEST_F(BannerFixture, BannersSitAtTheirPositionsWithTheirSizes) {
    // A 1280 × 720 screen is one pixel per canvas unit.
    struct Case {
        AdSize size;
        AdPosition at;
        UiRect rect;
    };
    // Rectangles are x, y, width and height from the top left corner. A leaderboard at the bottom
    // is centred at (1280 - 728) / 2 = 276 and starts at 720 - 90 = 630; a top right banner starts
    // at 1280 - 320 = 960.
    const Case cases[] = {
        {AdSize::Banner(), AdPosition::TopRight, {960, 0, 320, 50}},
        {AdSize::Banner(), AdPosition::TopLeft, {0, 0, 320, 50}},
        {AdSize::SmartBanner(), AdPosition::Top, {0, 0, 1280, 50}},
        {AdSize::Leaderboard(), AdPosition::Bottom, {276, 630, 728, 90}},
        {AdSize::IABBanner(), AdPosition::BottomLeft, {0, 660, 468, 60}},
        {AdSize::Banner(), AdPosition::BottomRight, {960, 670, 320, 50}},
        {AdSize::MediumRectangle(), AdPosition::Center, {490, 235, 300, 250}},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto b = Make("unit" + std::to_string(n++), c.size, c.at);
        Load(*b);
        ASSERT_TRUE(b->IsShowing());
        ExpectRect(b->ScreenRect(), c.rect, b->AdUnitId());
        // Removes this banner before the next case places its own.
        b->Destroy();
    }
}

TEST_F(BannerFixture, BannerLifecycle) {
    auto b = Make("unit", AdSize::Banner(), AdPosition::TopRight);
    EXPECT_FALSE(b->IsShowing()); // nothing before a load
    Load(*b);
    EXPECT_TRUE(b->IsShowing());
    EXPECT_NE(GameObject::Find("Banner unit"), nullptr);
    b->Hide();
    EXPECT_FALSE(b->IsShowing());
    // Hiding keeps the ad, so Show brings it back without another load.
    EXPECT_TRUE(b->IsLoaded());
    b->Show();
    EXPECT_TRUE(b->IsShowing());
    b->Destroy();
    // The banner's object is looked for only after a frame has passed since Destroy.
    Frame();
    EXPECT_FALSE(b->IsShowing());
    EXPECT_EQ(GameObject::Find("Banner unit"), nullptr);
    EXPECT_TRUE(sdk.LiveBanners().empty());
    // Emptied so that an error found below can only have come after this point, from using a
    // destroyed banner.
    Log::ClearHistory();
    b->Show();
    EXPECT_FALSE(b->IsShowing());
    EXPECT_FALSE(Log::History(Log::Channel::Error).empty()); // logged, ignored

    // A unit that never fills reports its failure and draws nothing.
    sdk.SetUnitBehaviour("empty", {0.f, 0.01f});
    auto e = Make("empty", AdSize::Banner(), AdPosition::TopLeft);
    Load(*e);
    EXPECT_EQ(events.Names().back(), "empty failed 3");
    EXPECT_FALSE(e->IsShowing());
    EXPECT_TRUE(events.NoneOn(mainThread));
}

TEST_F(BannerFixture, RequestsCarryTheConsentAnswer) {
    struct Case {
        bool consent;
        bool npa;
        bool personalized;
    };
    // Without consent a request is not personalised. With consent it is, unless the request itself
    // carries the extra npa = "1", which wins over the consent.
    const Case cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    sdk.SetRequestConfiguration({ChildDirectedTreatment::Unspecified, {"SIMULATOR", "app"}});
    auto b = Make("unit", AdSize::Banner(), AdPosition::Top);
    for (const Case& c : cases) {
        sdk.SetHasUserConsent(c.consent);
        AdRequest request;
        if (c.npa) request.extras["npa"] = "1";
        Load(*b, request);
        // Load has waited for the outcome, so the newest record belongs to this request.
        BannerAdRequestRecord r = sdk.Requests().back();
        EXPECT_EQ(r.personalized, c.personalized);
        // The advertising id is present exactly when the request is personalised; the test device
        // mark below holds in all three cases.
        EXPECT_EQ(r.advertisingId.empty(), !c.personalized);
        EXPECT_TRUE(r.testDevice);
    }
}

} // namespace
