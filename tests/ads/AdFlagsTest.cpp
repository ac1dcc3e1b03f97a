// The ad flags' download at start-up against a content host on loopback: which entry reaches
// the ad façade and how, what a bad document or a failing host leaves (the defaults and a log
// line), and that the first frames never wait for the host.

#include "ads/AdFlagDocument.h"
#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "core/MainThreadDispatcher.h"
#include "core/PrefKeys.h"
#include "core/StartScreen.h"
#include "platform/app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/net/TestServer.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* App = "com.pedalrush.game";
constexpr const char* Version = "1.4.0";
// Matched as a substring of a plain log line. The tests count these lines to learn how many
// entries were applied in full.
constexpr const char* AppliedLine = "ad flags: applied the entry for";

// An entry as the maker writes one; `extra` replaces or adds members (a JSON fragment).
std::string Entry(const std::string& bundle, const std::string& members) {
    // The text is joined without escaping, so callers pass only characters that are valid inside
    // JSON. With no members the comma is left out too: Entry("a", "") gives {"BundleId":"a"}.
    return "{\"BundleId\":\"" + bundle + "\"" + (members.empty() ? "" : "," + members) + "}";
}
std::string Document(const std::vector<std::string>& entries) {
    // The comma goes in front of an entry only when the list already has one, so no entries at all
    // still gives valid JSON: {"AdIds":[]}.
    std::string list;
    for (const std::string& e : entries)
        list += (list.empty() ? "" : ",") + e;
    return "{\"AdIds\":[" + list + "]}";
}

// Counts lines, not occurrences: a line that holds the text twice counts once. The history runs on
// until it is cleared, so a test with several cases clears it before each one.
size_t Count(Log::Channel channel, const std::string& text) {
    std::vector<std::string> lines = Log::History(channel);
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// A snapshot of the façade's settings, filled by position in Read, in Defaults and in the case
// tables. Changing the order of the bools here would still compile, but every table would then
// compare the wrong flags.
struct Flags {
    bool interstitial, rewardedInterstitial, rewarded, banner, customNative, admobNative;
    float interstitialDelay, rewardedDelay;
};
Flags Read(const ShowAdsController& a) {
    return {a.showInterstitialAdsFlag, a.showRewardedInterstitialAdsFlag,
            a.showRewardedAdsFlag,     a.showBannerAdsFlag,
            a.showCustomNativeAdsFlag, a.showAdmonNativeAdsFlag,
            a.interstitialAdDelayTime, a.rewardedAdDelayTime};
}
// Uses EXPECT throughout, so one run reports every field that differs, not only the first. The
// delays are compared exactly, which works because the tests use small whole numbers that a float
// holds without rounding.
void ExpectFlags(const Flags& got, const Flags& want, const std::string& what) {
    EXPECT_EQ(got.interstitial, want.interstitial) << what;
    EXPECT_EQ(got.rewardedInterstitial, want.rewardedInterstitial) << what;
    EXPECT_EQ(got.rewarded, want.rewarded) << what;
    EXPECT_EQ(got.banner, want.banner) << what;
    EXPECT_EQ(got.customNative, want.customNative) << what;
    EXPECT_EQ(got.admobNative, want.admobNative) << what;
    EXPECT_EQ(got.interstitialDelay, want.interstitialDelay) << what;
    EXPECT_EQ(got.rewardedDelay, want.rewardedDelay) << what;
}
// What a new façade holds before any document: every placement off, 10 s between interstitials and
// 30 s between rewarded ads. The tests compare against this to show that nothing was applied.
const Flags Defaults{false, false, false, false, false, false, 10, 30};

// Members are destroyed in reverse order, so the engine goes before the store and the test server.
// A transfer still open at the end of a test is therefore ended while its host is still alive.
struct AdFlags : ::testing::Test {
    TestServer server;
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    Engine engine;
    Ref<ShowAdsController> ads;
    Ref<ShowAdsFlag_ServerDownload> download;

    // The store, identity, reachability and log are shared by the whole process, so they are set
    // before a scene is loaded. The identity is what an entry's BundleId and BundleVersionCode are
    // compared with. The scene is empty, and loading it again clears away the objects of the
    // previous case.
    AdFlags() {
        PreferenceStore::SetCurrent(store.get());
        Application::SetIdentity(App, Version);
        Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        Log::ClearHistory();
        engine.RegisterScene("Launch", [] {});
        engine.LoadSceneNow("Launch");
    }
    // Puts the process-wide settings back for the next test. This body runs before the members are
    // destroyed, so the store stops being the current one before it is freed.
    ~AdFlags() override {
        Network::SetReachability(std::nullopt);
        Network::SetOffline(false);
        PreferenceStore::SetCurrent(nullptr);
    }

    // The start scene's two: the façade, and the download pointed at `url`, with limits short
    // enough that a slow host fails within seconds.
    void Start(const std::string& url) {
        // No frame runs in here, so the address and limits are in place before the first Step.
        // Callers may still change the two components after this returns and before they step the
        // engine.
        ads = GameObject::Create("ShowAdsController")->AddComponent<ShowAdsController>();
        download = GameObject::Create("AdFlags")->AddComponent<ShowAdsFlag_ServerDownload>();
        download->serverUrlForLinks = url;
        download->requestLimits.totalTimeoutMs = 3000;
        download->requestLimits.lowSpeedSeconds = 1;
    }
    void Serve(const std::string& document) {
        server.SetJson("flags", document);
        Start(server.Url("/json/flags?time="));
    }
    // Frames until `done`; false after a minute of real time (a guard against a hang).
    template <typename F> bool StepUntil(F done) {
        // The deadline is real time because the transfer runs in real time, while each step moves
        // the game clock by a fixed 1/60 s. The short sleep leaves the transfer room to progress.
        // The condition is tested after a step, so at least one frame runs even if it already
        // held.
        for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
            engine.Step(1.f / 60);
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Until the document has been applied or refused, and a few frames more.
    void Settle() {
        // The sum works as an "or": one line of any of the four kinds ends the wait. They cover a
        // walked list, a refused document, a failed transfer, whose line carries the loopback
        // address, and an entry that could not be used. Old lines would end the wait at once, so
        // clear the history first. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        ASSERT_TRUE(StepUntil([&] {
            return Count(Log::Channel::Plain, "ad flags:") + Count(Log::Channel::Error, "ad-flag document") +
                       Count(Log::Channel::Plain, "127.0.0.1") + Count(Log::Channel::Error, "ad flags:") >
                   0;
        }));
        // The line that ended the wait may belong to the first of several entries, and a list can
        // take more than one frame. These frames let the rest be handled before the test reads the
        // result.
        for (int i = 0; i < 5; ++i)
            engine.Step(1.f / 60);
    }
};

TEST_F(AdFlags, TheEntryForThisAppReachesTheFacade) {
    // Placed ahead of this app's entry and different in both values. If it were taken by mistake,
    // interstitials would be off or the delay would be 99 and not 45.
    const std::string other =
        Entry("com.pedalrush.othergame", "\"ShowAdsFlag\":false,\"InterstitialAdDelayTime\":\"99\"");
    struct Case {
        std::string what;
        std::vector<std::string> entries;
        Flags flags;
        bool downloaded;
        size_t starts; // the ad networks asked to start
    };
    // Members left out have their own values: rewarded and banner count as on, the other
    // placements as off, and the delays stay 10 and 30. ShowAdsFlag drives the interstitials. An
    // entry is used in steps: flags, interstitial delay, rewarded delay, then the start of the
    // networks. A bad delay stops it there, so "4.5" keeps the copied flags but never reaches the
    // "60" behind it, while "25" followed by "ten" keeps the 25.
    const std::vector<Case> cases = {
        {"interstitials on, banners off, 45 s apart",
         {other,
          Entry(App, "\"ShowAdsFlag\":true,\"ShowBannerAdsFlag\":false,\"InterstitialAdDelayTime\":\"45\"")},
         {true, false, true, false, false, false, 45, 30},
         true,
         1},
        {"the running version switches every placement off but keeps the delays",
         {Entry(App, "\"ShowAdsFlag\":true,\"ShowCustomNativeAdsFlag\":true,\"ShowAdmobNativeAdsFlag\":true,"
                     "\"ShowRewardedInterstitialAdsFlag\":true,\"BundleVersionCode\":\"1.4.0\","
                     "\"InterstitialAdDelayTime\":\"20\",\"RewardedAdDelayTime\":\"40\"")},
         {false, false, false, false, false, false, 20, 40},
         true,
         1},
        {"a version differing in case does not match",
         {Entry("com.pedalrush.game", "\"ShowAdsFlag\":true,\"BundleVersionCode\":\"1.4.0-RC\"")},
         {true, false, true, true, false, false, 10, 30},
         true,
         1},
        {"two entries for this app: the last one stays, each starts the networks",
         {Entry(App, "\"ShowBannerAdsFlag\":true"), Entry(App, "\"ShowBannerAdsFlag\":false")},
         {false, false, true, false, false, false, 10, 30},
         true,
         2},
        {"an identifier differing in case is another app's",
         {Entry("COM.pedalrush.game", "")},
         Defaults,
         false,
         0},
        {"no entries", {}, Defaults, false, 0},
        {"a bad interstitial delay: flags copied, no delay, not started",
         {Entry(App,
                "\"ShowAdsFlag\":true,\"InterstitialAdDelayTime\":\"4.5\",\"RewardedAdDelayTime\":\"60\"")},
         {true, false, true, true, false, false, 10, 30},
         false,
         0},
        {"a bad rewarded delay: the interstitial delay before it is kept",
         {Entry(App, "\"InterstitialAdDelayTime\":\"25\",\"RewardedAdDelayTime\":\"ten\"")},
         {false, false, true, true, false, false, 25, 30},
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.LoadSceneNow("Launch"); // a fresh launch's façade
        Log::ClearHistory();
        Serve(Document(c.entries));
        Settle();
        ExpectFlags(Read(*ads), c.flags, c.what);
        EXPECT_EQ(download->dataDownloadedFromServerFlag, c.downloaded);
        EXPECT_EQ(Count(Log::Channel::Plain, AppliedLine), c.starts);
        // The expectation comes from the case's name: "bad" marks the cases whose walk stops at a
        // delay that does not convert, which leaves the list in place. A new case must have "bad"
        // in its name exactly when its walk is meant to stop early.
        const bool finished = c.what.find("bad") == std::string::npos;
        EXPECT_EQ(download->adsToShowFlagStructList.AdIds.has_value(), !finished) << "dropped once walked";
    }
}

TEST_F(AdFlags, ThirteenEntriesSpanThreeFrames) {
    // This app's entries at 0, 6 and 12 leave their delay behind, one frame after another.
    std::vector<std::string> entries;
    // Indices 0, 6 and 12 carry the delays 1, 7 and 13, and the others belong to other apps and
    // change nothing. If one frame went from entry 0 as far as entry 6, the 1 would be overwritten
    // before the test could see it.
    for (int i = 0; i < 13; ++i)
        entries.push_back(i % 6 == 0
                              ? Entry(App, "\"InterstitialAdDelayTime\":\"" + std::to_string(i + 1) + "\"")
                              : Entry("com.example.app" + std::to_string(i), ""));
    Serve(Document(entries));
    std::vector<float> seen; // the delay after each frame, from the first one that changed it
    ASSERT_TRUE(StepUntil([&] {
        // Recording starts when the delay leaves its default of 10, and none of the three values
        // used is 10. After that each frame is recorded, changed or not, so the fourth sample
        // shows that 13 stays once the list is done.
        if (ads->interstitialAdDelayTime != 10 || !seen.empty()) seen.push_back(ads->interstitialAdDelayTime);
        return seen.size() == 4;
    }));
    EXPECT_EQ(seen, (std::vector<float>{1, 7, 13, 13}));
    EXPECT_EQ(Count(Log::Channel::Plain, AppliedLine), 3u);
    EXPECT_FALSE(download->adsToShowFlagStructList.AdIds.has_value());
}

TEST_F(AdFlags, TheNetworksStartOnlyOnceTheConsentAnswerIsIn) {
    // The start scene as the game lays it out: the first launch's question is still up when
    // the document arrives, and the ads must not load before the answer reaches the SDKs. A
    // later launch hands the saved answer over at once and holds nothing up.
    server.SetJson("flags", Document({Entry(App, "\"ShowAdsFlag\":true")}));
    Ref<SetUserAccessValueForAdNetworkds> gate;
    // The lambda refers to the local gate, so this scene may be loaded only while the test is
    // running.
    engine.RegisterScene("Start", [&] {
        GameObject::Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
        auto* loader = GameObject::Create("StartScreen")->AddComponent<StartScreen>();
        // Keeps the loader from going on by itself. The gate is given the loader below and decides
        // when the next scene loads.
        loader->executeInStart = false;
        GameObject* canvas = GameObject::Create("ConsentCanvas");
        GameObject* panel = GameObject::Create("ConsentPanel", &canvas->transform);
        panel->SetActive(false);
        gate = canvas->AddComponent<SetUserAccessValueForAdNetworkds>();
        gate->consentPanelToEnable = panel;
        gate->sceneLoader = loader;
        Start(server.Url("/json/flags?time="));
        // The answer lets the next scene load while the document may still be waiting to be
        // applied. Both objects must outlive that change, and for the same reason the loop below
        // has to destroy them by hand.
        ads->dontDestroyOnLoad = true;
        download->dontDestroyOnLoad = true;
    });
    engine.RegisterScene("Garage", [] {});
    // The order matters: the first pass saves its answer in the store, and the second pass finds
    // it there. The store is not cleared in between.
    for (bool firstLaunch : {true, false}) {
        SCOPED_TRACE(firstLaunch ? "first launch" : "later launch");
        engine.LoadSceneNow("Launch");
        if (ads) engine.Destroy(ads->gameObject); // the last launch's
        if (download) engine.Destroy(download->gameObject);
        engine.Step(1.f / 60);
        // Comes after the frame that follows the destruction, so lines from the previous launch
        // are not counted for this one.
        Log::ClearHistory();
        // Starts from "no", so the "yes" checked below can only have come from this launch's
        // answer.
        MediationSdk::Get().SetHasUserConsent(false);
        engine.LoadSceneNow("Start");
        if (firstLaunch) {
            ASSERT_TRUE(StepUntil([&] { return Count(Log::Channel::Plain, "waiting for the consent") > 0; }));
            // Half a second of game time with the document already there. The flags must stay
            // untouched through all of it, not just on the frame that logged the wait.
            for (int i = 0; i < 30; ++i)
                engine.Step(1.f / 60);
            EXPECT_FALSE(download->dataDownloadedFromServerFlag);
            ExpectFlags(Read(*ads), Defaults, "before the answer");
            gate->SetConsentToYes();
        }
        ASSERT_TRUE(StepUntil([&] { return download->dataDownloadedFromServerFlag; }));
        EXPECT_TRUE(MediationSdk::Get().HasUserConsent()) << "the answer reached the SDK first";
        EXPECT_TRUE(ads->showInterstitialAdsFlag);
        // One line for the whole wait, although it lasted more than thirty frames. A later launch
        // never waits, so it logs none.
        EXPECT_EQ(Count(Log::Channel::Plain, "waiting for the consent"), firstLaunch ? 1u : 0u);
    }
}

TEST_F(AdFlags, AnythingButAGoodDocumentKeepsTheDefaultsWithALogLine) {
    // Would turn interstitials on if it were applied. Wrapped in a broken document it shows that
    // the document is refused as a whole: a usable entry inside does not get through.
    const std::string good = Entry(App, "\"ShowAdsFlag\":true");
    struct Case {
        std::string what;
        std::string path; // on the test server; the document is served at /json/flags
        std::string document;
        Log::Channel channel;
        std::string says;
    };
    // The channel tells the two kinds of failure apart. A document that arrived but cannot be used
    // is an error, and for a wrong type the line names the member. A transfer that failed is a
    // plain line with the status or the host's address.
    const std::vector<Case> cases = {
        {"a flag as text", "/json/flags", Document({Entry(App, "\"ShowAdsFlag\":\"yes\"")}),
         Log::Channel::Error, "ShowAdsFlag"},
        {"a delay as a number", "/json/flags", Document({Entry(App, "\"InterstitialAdDelayTime\":45")}),
         Log::Channel::Error, "InterstitialAdDelayTime"},
        {"an identifier as a number", "/json/flags", Document({"{\"BundleId\":5}"}), Log::Channel::Error,
         "BundleId"},
        {"the list as an object", "/json/flags", "{\"AdIds\":" + good + "}", Log::Channel::Error, "AdIds"},
        {"not JSON", "/json/flags", "{\"AdIds\":[" + good, Log::Channel::Error, "ad-flag document"},
        {"not an object", "/json/flags", "[" + good + "]", Log::Channel::Error, "ad-flag document"},
        {"too deep", "/json/flags", "{\"AdIds\":[{\"a\":[[[[[[[[[[1]]]]]]]]]]}]}", Log::Channel::Error,
         "ad-flag document"},
        {"status 500", "/status/500", "", Log::Channel::Plain, "HTTP 500"},
        {"a slow body", "/slow", "", Log::Channel::Plain, "127.0.0.1"},
        {"an endless body", "/endless", "", Log::Channel::Plain, "127.0.0.1"},
        {"a redirect to another scheme", "/redirect/ftp", "", Log::Channel::Plain, "127.0.0.1"},
        {"nobody listening", "", "", Log::Channel::Plain, "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.LoadSceneNow("Launch");
        Log::ClearHistory();
        server.SetJson("flags", c.document);
        // An empty path stands for a port where nothing listens, so the connection itself fails.
        // The other cases reach the test server.
        Start(c.path.empty() ? ClosedPortUrl() + "/flags?time=" : server.Url(c.path + "?time="));
        Settle();
        ExpectFlags(Read(*ads), Defaults, c.what);
        EXPECT_FALSE(download->dataDownloadedFromServerFlag);
        // Exactly one line: Settle runs further frames after the failure, and none of them may log
        // it again.
        EXPECT_EQ(Count(c.channel, c.says), 1u) << c.says;
        EXPECT_EQ(Count(Log::Channel::Plain, AppliedLine), 0u);
    }
}

TEST_F(AdFlags, NoNetworkMeansNoRequestAndTheDefaults) {
    // Overrides the reachability set by the fixture. The server is up and has a good document, so
    // the zero requests below show that the download did not even try.
    Network::SetOffline(true);
    Serve(Document({Entry(App, "\"ShowAdsFlag\":true")}));
    // A fixed number of frames, half a second of game time, because there is no transfer whose end
    // could be awaited.
    for (int i = 0; i < 30; ++i)
        engine.Step(1.f / 60);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(Count(Log::Channel::Plain, "the network is not reachable"), 1u);
    ExpectFlags(Read(*ads), Defaults, "offline");
    EXPECT_FALSE(download->dataDownloadedFromServerFlag);
}

TEST_F(AdFlags, AHostThatNeverAnswersHoldsNoFrame) {
    // The host sends its headers and then nothing: the frames go on with the defaults while the
    // transfer waits, and ending the engine ends the transfer.
    Start(server.Url("/stall?time="));
    // Makes sure the transfer is open before the frames are run. Without this wait the checks
    // below could pass simply because the request had not gone out yet.
    ASSERT_TRUE(StepUntil([&] { return server.StreamsStarted() > 0; }));
    for (int i = 0; i < 10; ++i)
        engine.Step(1.f / 60);
    ExpectFlags(Read(*ads), Defaults, "stalled");
    EXPECT_FALSE(download->dataDownloadedFromServerFlag);
}

TEST(AdFlagTimeStamp, IsTheSecondsSince1970InPlainDigits) {
    // The clock is read on both sides of the call, so the stamp must lie between the two readings
    // even if a second ticks over in between.
    const long long before = static_cast<long long>(std::time(nullptr));
    const std::string stamp = ShowAdsFlag_ServerDownload::getUTCTime();
    const long long after = static_cast<long long>(std::time(nullptr));
    // all_of is true for an empty string and front() needs a character, so an empty stamp has to
    // stop the test here.
    ASSERT_FALSE(stamp.empty());
    EXPECT_TRUE(std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }))
        << stamp;
    EXPECT_NE(stamp.front(), '0');
    const long long seconds = std::stoll(stamp);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}

TEST(AdFlagDelay, OnlyAWholeDecimalNumberConverts) {
    // The whole text must be a number: "4.5" does not become 4 and "0x10" becomes neither 0 nor
    // 16. Spaces around the number are accepted but not inside it, and one sign at most.
    // 2147483647 is the largest 32-bit value, and one more gives no value, not a wrapped one. "0"
    // is a real result, distinct from no value.
    const std::vector<std::pair<std::string, std::optional<int32_t>>> cases = {
        {"45", 45},
        {" 45 ", 45},
        {"-5", -5},
        {"+7", 7},
        {"0", 0},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"4.5", std::nullopt},
        {"", std::nullopt},
        {"ten", std::nullopt},
        {"0x10", std::nullopt},
        {"++1", std::nullopt},
        {"4 5", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(AdFlagDocument::DelaySeconds(text), want) << '"' << text << '"';
}

} // namespace
