/*
 * Drives MediationSdk through initialisation, loads, full-screen shows, consent and the debugger
 * sheet, and checks what it raises and in which order. The fixture subscribes to both ad kinds and
 * turns each callback into a short string in one event log, so a test can compare a whole sequence
 * with a vector. Ad events come on the SDK's own thread while frames and clicks run on the test's,
 * so tests wait for an event or for the SDK to be idle before they read the log. The usual path is
 * initialise, load, show, run frames, then read the settled log.
 */
#include "platform/sdk/MediationSdk.h"
#include "platform/engine/Time.h"
#include "platform/input/Key.h"
#include "platform/log/Log.h"
#include "platform/sdk/FullScreenAdView.h"
#include "platform/sdk/MediationDebuggerView.h"
#include "platform/sdk/SdkEventLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFixture.h"

#include <thread>

namespace {

struct MediationFixture : UiFixture {
    MediationSdk& sdk = engine.System<MediationSdk>();
    SdkEventLog events;
    // Taken on the thread that runs the test body; NoneOn(mainThread) then proves that no logged
    // event was raised there.
    std::thread::id mainThread = std::this_thread::get_id();

    MediationFixture() {
        AdSdkSettings s;
        // Latencies of 10 ms keep the real-time waits short, and a fill rate of 1 makes a load
        // succeed unless a test says otherwise.
        s.initLatencySeconds = 0.01f;
        s.defaultUnit = {1.f, 0.01f};
        // The tests' RunFor times depend on these two: 3.1 s passes the 3 s close delay, 2.2 s
        // passes the 2 s video and 1 s stops halfway through it.
        s.interstitialCloseDelaySeconds = 3;
        s.rewardedVideoSeconds = 2;
        sdk.Configure(s);
        Listen(sdk.interstitial, "interstitial");
        Listen(sdk.rewarded, "rewarded");
        sdk.onSdkInitialized.Subscribe(
            [this](const MediationSdkConfiguration&) { events.Add("initialised"); });
    }
    // The log goes before the engine: nothing may reach it after this.
    ~MediationFixture() override {
        // Waiting comes before clearing, so that callbacks already on their way finish while their
        // handlers and the log still exist.
        EXPECT_TRUE(sdk.WaitUntilIdle(5));
        sdk.onSdkInitialized.Clear();
        for (MediationSdk::AdEvents* e : {&sdk.interstitial, &sdk.rewarded}) {
            e->onAdLoaded.Clear();
            e->onAdLoadFailed.Clear();
            e->onAdDisplayed.Clear();
            e->onAdDisplayFailed.Clear();
            e->onAdClicked.Clear();
            e->onAdHidden.Clear();
            e->onAdRevenuePaid.Clear();
            e->onAdReceivedReward.Clear();
        }
    }
    // The handlers outlive this call, so they hold their own copy of `kind`; `this` is captured as
    // a pointer, which is why the destructor has to clear them.
    void Listen(MediationSdk::AdEvents& e, const std::string& kind) {
        e.onAdLoaded.Subscribe(
            [=, this](const std::string&, const MediationAdInfo&) { events.Add(kind + " loaded"); });
        e.onAdLoadFailed.Subscribe([=, this](const std::string&, const MediationAdError& err) {
            events.Add(kind + " load failed " + std::to_string(err.code));
        });
        e.onAdDisplayed.Subscribe(
            [=, this](const std::string&, const MediationAdInfo&) { events.Add(kind + " displayed"); });
        e.onAdDisplayFailed.Subscribe(
            [=, this](const std::string&, const MediationAdError& err, const MediationAdInfo&) {
                events.Add(kind + " display failed " + std::to_string(err.code));
            });
        e.onAdClicked.Subscribe(
            [=, this](const std::string&, const MediationAdInfo&) { events.Add(kind + " clicked"); });
        e.onAdHidden.Subscribe(
            [=, this](const std::string&, const MediationAdInfo&) { events.Add(kind + " hidden"); });
        e.onAdRevenuePaid.Subscribe(
            [=, this](const std::string&, const MediationAdInfo&) { events.Add(kind + " revenue"); });
        e.onAdReceivedReward.Subscribe(
            [=, this](const std::string&, const MediationReward& r, const MediationAdInfo&) {
                events.Add(kind + " reward " + std::to_string(r.amount) + " " + r.label);
            });
    }
    // Clears the log at the end, so expected sequences start with the first load. A failed ASSERT
    // returns from this helper only; the calling test runs on.
    void Initialise() {
        sdk.SetSdkKey("test-key");
        sdk.InitializeSdk();
        ASSERT_TRUE(events.WaitFor(1));
        events.Clear();
    }
    // Loads one ad of the kind and waits for it.
    void LoadReady(AdKind kind, const std::string& unit) {
        kind == AdKind::Interstitial ? sdk.LoadInterstitial(unit) : sdk.LoadRewardedAd(unit);
        // Once the SDK is idle the "loaded" event is in the log as well, so a later comparison can
        // count on it coming first.
        ASSERT_TRUE(sdk.WaitUntilIdle(5));
        ASSERT_TRUE(kind == AdKind::Interstitial ? sdk.IsInterstitialReady(unit)
                                                 : sdk.IsRewardedAdReady(unit));
    }
    // Runs frames for `seconds` of real time.
    void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60)
            Frame();
    }
    // Reads the log only after pending events have arrived; a plain Names() could miss the last
    // ones, such as "hidden".
    std::vector<std::string> Settled() {
        EXPECT_TRUE(sdk.WaitUntilIdle(5));
        return events.Names();
    }
};

TEST_F(MediationFixture, InitialisesLaterOnItsOwnThreadAndNeedsAKey) {
    // The idle wait gives meaning to the two checks after it: nothing is pending any more that
    // could still initialise the SDK.
    sdk.InitializeSdk(); // no key yet
    EXPECT_TRUE(sdk.WaitUntilIdle(5));
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_TRUE(events.Names().empty());

    sdk.SetSdkKey("test-key");
    sdk.InitializeSdk();
    EXPECT_FALSE(sdk.IsInitialized()); // not within the call
    ASSERT_TRUE(events.WaitFor(1));
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_TRUE(events.NoneOn(mainThread));
}

// On the game clock (a headless run) initialisation and loads come after their latency in
// frame time, delivered on the SDK's thread before the frame that reaches it goes on.
TEST_F(MediationFixture, OnTheGameClockLatenciesCountFrameTime) {
    AdSdkSettings s = sdk.Settings();
    s.initLatencySeconds = 0.5f;
    s.defaultUnit = {1.f, 0.5f};
    sdk.Configure(s);
    sdk.UseGameClock();
    sdk.SetSdkKey("test-key");
    sdk.InitializeSdk();
    // Three steps make 0.375 s, short of the 0.5 s latency; the fourth reaches 0.5 s and six make
    // 0.75 s. Multiples of 0.125 are exact in binary, so no rounding blurs the boundary.
    for (int frame = 1; frame <= 3; ++frame)
        engine.Step(0.125f);
    EXPECT_FALSE(sdk.IsInitialized());
    for (int frame = 4; frame <= 6; ++frame)
        engine.Step(0.125f);
    ASSERT_TRUE(sdk.IsInitialized());
    // The load's own 0.5 s starts here, not at initialisation, so the same three and six steps
    // apply again.
    sdk.LoadRewardedAd("video");
    for (int frame = 1; frame <= 3; ++frame)
        engine.Step(0.125f);
    EXPECT_FALSE(sdk.IsRewardedAdReady("video"));
    for (int frame = 4; frame <= 6; ++frame)
        engine.Step(0.125f);
    EXPECT_TRUE(sdk.IsRewardedAdReady("video"));
    // No wait is needed on the game clock, since the events are delivered before Step returns.
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"initialised", "rewarded loaded"}));
    EXPECT_TRUE(events.NoneOn(mainThread));
}

TEST_F(MediationFixture, LoadOutcomeFollowsFillRateReadinessAndNetwork) {
    struct Case {
        const char* what;
        bool initialise;
        bool online;
        float fillRate;
        std::string event;
        bool ready;
    };
    const Case cases[] = {
        {"fills", true, true, 1.f, "interstitial loaded", true},
        {"no fill", true, true, 0.f, "interstitial load failed 204", false},
        {"offline", true, false, 1.f, "interstitial load failed -1009", false},
        {"before initialisation", false, true, 1.f, "interstitial load failed -5601", false},
    };
    for (const Case& c : cases) {
        SdkEventLog log; // outlives the SDK's thread
        // A new SDK for each case lets one case stay uninitialised and keeps a ready ad from
        // leaking into the next.
        MediationSdk fresh;
        fresh.Configure(sdk.Settings());
        fresh.onSdkInitialized.Subscribe([&](const MediationSdkConfiguration&) { log.Add("initialised"); });
        fresh.interstitial.onAdLoaded.Subscribe(
            [&](const std::string&, const MediationAdInfo&) { log.Add("interstitial loaded"); });
        fresh.interstitial.onAdLoadFailed.Subscribe([&](const std::string&, const MediationAdError& e) {
            log.Add("interstitial load failed " + std::to_string(e.code));
        });
        if (c.initialise) {
            fresh.SetSdkKey("key");
            fresh.InitializeSdk();
            ASSERT_TRUE(log.WaitFor(1)) << c.what;
        }
        // Set after initialisation, so that in the offline case only the load meets the missing
        // network.
        fresh.SetNetworkReachable(c.online);
        fresh.SetUnitBehaviour("unit", {c.fillRate, 0.01f});
        fresh.LoadInterstitial("unit");
        EXPECT_FALSE(fresh.IsInterstitialReady("unit")) << c.what; // the outcome comes later
        // An initialised case already has "initialised" in the log, so its load outcome is event
        // 2; without initialisation it is event 1. Either way it is the last name.
        ASSERT_TRUE(log.WaitFor(c.initialise ? 2 : 1)) << c.what;
        EXPECT_EQ(log.Names().back(), c.event) << c.what;
        // The wait ends as soon as the event is logged, so this holds only if the ready state is
        // set before the event is raised.
        EXPECT_EQ(fresh.IsInterstitialReady("unit"), c.ready) << c.what;
        EXPECT_TRUE(log.NoneOn(mainThread)) << c.what;
    }
}

TEST_F(MediationFixture, FillsRepeatForTheSameSeed) {
    // Builds a separate SDK for the seed, makes 24 loads at a fill rate of 0.5 and notes readiness
    // after each as 'F' or '-'. Waiting after each load keeps the draws in one fixed order.
    auto outcomes = [](uint32_t seed) {
        MediationSdk s;
        AdSdkSettings settings;
        settings.seed = seed;
        settings.initLatencySeconds = 0;
        settings.defaultUnit = {0.5f, 0};
        s.Configure(settings);
        s.SetSdkKey("key");
        s.InitializeSdk();
        EXPECT_TRUE(s.WaitUntilIdle(5));
        std::string got;
        for (int i = 0; i < 24; ++i) {
            s.LoadRewardedAd("unit");
            EXPECT_TRUE(s.WaitUntilIdle(5));
            got += s.IsRewardedAdReady("unit") ? 'F' : '-';
        }
        return got;
    };
    std::string first = outcomes(7);
    EXPECT_EQ(first, outcomes(7));
    // Strings of only fills or only failures would also be equal, so both outcomes must occur for
    // the comparison to mean anything.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(MediationFixture, InterstitialShowsClosesAfterItsDelayAndReportsInOrder) {
    Initialise();
    LoadReady(AdKind::Interstitial, "inter");
    std::vector<std::string> hooks;
    // `hooks` has no lock, so the test relies on these two events being raised on its own thread,
    // unlike the ad events.
    EventConnection opened = sdk.onFullScreenAdOpened.Connect([&](AdKind) { hooks.push_back("opened"); });
    EventConnection closed = sdk.onFullScreenAdClosed.Connect([&](AdKind) { hooks.push_back("closed"); });

    sdk.ShowInterstitial("inter");
    FullScreenAdView* view = sdk.ShowingView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(sdk.IsInterstitialReady("inter")); // a shown ad is used up
    Frame();
    EXPECT_FALSE(ui.Click("InterstitialAd/Card/CloseButton")); // not there yet
    // If the ad counted scaled time, the 3.1 s below would add up to nothing and the close button
    // would still be missing. The scale is global, so it is put back straight afterwards.
    Time::SetTimeScale(0); // the game paused under the ad: the ad's clock runs on
    RunFor(3.1f);
    Time::SetTimeScale(1);
    // Following the ad reports a click but leaves it open, so the close button can still be used.
    EXPECT_TRUE(ui.Click("InterstitialAd/Card/LearnMore"));
    EXPECT_TRUE(ui.Click("InterstitialAd/Card/CloseButton"));
    Frame();
    EXPECT_FALSE(sdk.IsShowingFullScreenAd());
    EXPECT_EQ(GameObject::Find("InterstitialAd"), nullptr);
    EXPECT_EQ(Settled(), (std::vector<std::string>{"interstitial loaded", "interstitial displayed",
                                                   "interstitial revenue", "interstitial clicked",
                                                   "interstitial hidden"}));
    EXPECT_TRUE(events.NoneOn(mainThread));
    EXPECT_EQ(hooks, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(MediationFixture, RewardedVideoRewardsOnlyWhenPlayedToTheEnd) {
    Initialise();
    // Played to the end, then closed.
    LoadReady(AdKind::Rewarded, "video");
    sdk.ShowRewardedAd("video");
    RunFor(2.2f);
    EXPECT_TRUE(sdk.ShowingView()->RewardEarned());
    // The close control has the focus once the reward is earned: Enter closes the video.
    input.InjectKey(Key::Return, true);
    Frame();
    input.InjectKey(Key::Return, false);
    Frame();
    EXPECT_FALSE(sdk.IsShowingFullScreenAd());
    // The reward is reported before the ad is hidden, so a game that resumes on "hidden" already
    // has it.
    EXPECT_EQ(Settled(),
              (std::vector<std::string>{"rewarded loaded", "rewarded displayed", "rewarded revenue",
                                        "rewarded reward 1 coins", "rewarded hidden"}));
    // Closed early: hidden, no reward.
    events.Clear();
    LoadReady(AdKind::Rewarded, "video");
    sdk.ShowRewardedAd("video");
    RunFor(1.f);
    EXPECT_TRUE(ui.Click("RewardedAd/Card/CloseButton"));
    // Runs past the moment the 2 s video would have ended, so that a reward wrongly left pending
    // by the early close would show up in the log.
    RunFor(2.f);
    EXPECT_EQ(Settled(), (std::vector<std::string>{"rewarded loaded", "rewarded displayed",
                                                   "rewarded revenue", "rewarded hidden"}));
}

TEST_F(MediationFixture, ShowingWhatIsNotReadyOrOverAnotherAdFailsToDisplay) {
    Initialise();
    sdk.ShowInterstitial("never-loaded");
    EXPECT_FALSE(sdk.IsShowingFullScreenAd());
    LoadReady(AdKind::Interstitial, "inter");
    LoadReady(AdKind::Rewarded, "video");
    sdk.ShowInterstitial("inter");
    // The refused show does not use up the rewarded ad, unlike a show that succeeds.
    sdk.ShowRewardedAd("video");
    EXPECT_EQ(sdk.ShowingView()->Kind(), AdKind::Interstitial);
    EXPECT_TRUE(sdk.IsRewardedAdReady("video")); // still there for later
    auto names = Settled();
    // The never-loaded show comes before both loads, so its failure is the first event; the
    // refused second ad is the last. The loads and the interstitial's own events lie between.
    EXPECT_EQ(names.front(), "interstitial display failed -24");
    EXPECT_EQ(names.back(), "rewarded display failed -23");
}

TEST_F(MediationFixture, TheGameUnderAFullScreenAdTakesNoInput) {
    Initialise();
    GameObject* canvas = MakeCanvas("Game");
    GameObject* o = MakeElement(canvas, "Play", {200, 80});
    o->AddComponent<Image>();
    int clicks = 0, backs = 0;
    o->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    EventConnection back = ui.onBack.Connect([&] { ++backs; });
    LoadReady(AdKind::Interstitial, "inter");
    sdk.ShowInterstitial("inter");
    Frame();

    // Kept for later: the same point is clicked under the ad and again after it closes, so only
    // the ad can explain the different result.
    Vector2 centre = o->GetComponent<RectTransform>()->ScreenCenter();
    ClickAt(centre);
    EXPECT_FALSE(ui.Click("Game/Play"));
    // Before the close control exists, Escape must neither close the ad nor fall through to the
    // game's back handler.
    input.InjectKey(Key::Escape, true);
    Frame();
    input.InjectKey(Key::Escape, false);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backs, 0);
    EXPECT_TRUE(sdk.IsShowingFullScreenAd()); // its close control is not there yet

    RunFor(3.1f);
    input.InjectKey(Key::Escape, true); // the close control is there: back closes the ad
    Frame();
    input.InjectKey(Key::Escape, false);
    Frame();
    EXPECT_FALSE(sdk.IsShowingFullScreenAd());
    EXPECT_EQ(ui.Modal(), nullptr);
    EXPECT_NE(ui.SelectableAt(centre), nullptr);
    ClickAt(centre);
    EXPECT_EQ(clicks, 1);
    // The Escape that closed the ad is consumed by it and does not count as a back press for the
    // game.
    EXPECT_EQ(backs, 0);
}

TEST_F(MediationFixture, RequestsCarryTheConsentAnswers) {
    struct Case {
        int consent; // -1 never answered
        bool doNotSell, ageRestricted, personalized;
    };
    // The unanswered case has to come first: the cases share one SDK, and -1 merely skips
    // SetHasUserConsent, so after a later case the earlier answer would still stand. The other two
    // flags are set every time.
    const Case cases[] = {{-1, false, false, false},
                          {0, false, false, false},
                          {1, false, false, true},
                          {1, true, false, false},
                          {1, false, true, false}};
    Initialise();
    for (const Case& c : cases) {
        if (c.consent >= 0) sdk.SetHasUserConsent(c.consent == 1);
        sdk.SetDoNotSell(c.doNotSell);
        sdk.SetIsAgeRestrictedUser(c.ageRestricted);
        events.Clear();
        sdk.LoadInterstitial("inter");
        ASSERT_TRUE(events.WaitFor(1));
        // The event log was cleared before the load, so the awaited event belongs to this load and
        // the last request is the one it made.
        MediationAdRequest r = sdk.Requests().back();
        std::string what = "consent " + std::to_string(c.consent);
        EXPECT_EQ(r.personalized, c.personalized) << what;
        // The advertising id goes out only with a personalised request. For {1, true, false,
        // false} consent is given, but do-not-sell makes `personalized` false, so the id must be
        // empty.
        EXPECT_EQ(r.advertisingId.empty(), !c.personalized) << what;
        EXPECT_EQ(r.doNotSell, c.doNotSell) << what;
        EXPECT_EQ(r.ageRestricted, c.ageRestricted) << what;
    }
}

TEST_F(MediationFixture, MediationDebuggerListsTheUnitsAndCloses) {
    Initialise();
    // A fill rate of 0 makes this unit's load fail, so the listing has a failed unit beside the
    // ready one.
    sdk.SetUnitBehaviour("never", {0.f, 0.01f});
    LoadReady(AdKind::Interstitial, "inter");
    sdk.LoadRewardedAd("never");
    ASSERT_TRUE(sdk.WaitUntilIdle(5));
    sdk.ShowMediationDebugger();
    Frame();
    ASSERT_TRUE(sdk.IsMediationDebuggerShowing());
    auto* view = GameObject::Find("MediationDebugger")->GetComponent<MediationDebuggerView>();
    // A reference into the view, so it must be read before the sheet is closed below and its
    // object goes away.
    const std::string& listing = view->Listing();
    EXPECT_NE(listing.find("interstitial  ready"), std::string::npos) << listing;
    EXPECT_NE(listing.find("never rewarded  failed"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("test-key"), std::string::npos); // the key is never shown
    EXPECT_TRUE(ui.Click("MediationDebugger/Sheet/CloseButton"));
    Frame();
    EXPECT_FALSE(sdk.IsMediationDebuggerShowing());
    EXPECT_EQ(GameObject::Find("MediationDebugger"), nullptr);
}

} // namespace
