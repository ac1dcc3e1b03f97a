// Starts the content server the way scripts/play.sh does and reads its sample documents with
// the game's own web requests and JSON reader.

#include "app/ChildProcess.h"
#include "platform/engine/Engine.h"
#include "platform/net/JsonReader.h"
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The paths are built from macros the build must define, so the test does not depend on the
// directory it is started from.
const std::string kServer = std::string(PR_BINARY_DIR) + "/content-server";
const std::string kSamples = std::string(PR_SOURCE_DIR) + "/tools/content-server/samples";

// The entry of the ad-flag document, as the game will read it.
struct AdFlags {
    std::string BundleId, BundleVersionCode, InterstitialAdDelayTime, RewardedAdDelayTime;
    // ShowAdsFlag starts as false, so the later check that it is true can pass only if reading the
    // document has set it.
    bool ShowAdsFlag = false, ShowRewardedInterstitialAdsFlag = false, ShowCustomNativeAdsFlag = false,
         ShowAdmobNativeAdsFlag = false, ShowBannerAdsFlag = true, ShowRewardedAdsFlag = true;
};
struct AdFlagList {
    std::vector<AdFlags> AdIds;
};
// Each pair holds a pointer into f, so the loops fill the caller's entry directly. Strings and
// flags need separate loops because one braced list can hold only one pair type, which its first
// element fixes.
void ReadFlags(JsonObject& o, AdFlags& f) {
    for (auto [name, field] : {std::pair{"BundleId", &f.BundleId},
                               {"BundleVersionCode", &f.BundleVersionCode},
                               {"InterstitialAdDelayTime", &f.InterstitialAdDelayTime},
                               {"RewardedAdDelayTime", &f.RewardedAdDelayTime}})
        o.Read(name, *field);
    for (auto [name, field] : {std::pair{"ShowAdsFlag", &f.ShowAdsFlag},
                               {"ShowRewardedInterstitialAdsFlag", &f.ShowRewardedInterstitialAdsFlag},
                               {"ShowCustomNativeAdsFlag", &f.ShowCustomNativeAdsFlag},
                               {"ShowAdmobNativeAdsFlag", &f.ShowAdmobNativeAdsFlag},
                               {"ShowBannerAdsFlag", &f.ShowBannerAdsFlag},
                               {"ShowRewardedAdsFlag", &f.ShowRewardedAdsFlag}})
        o.Read(name, *field);
}

// Alternates a 1/60 s engine step with a 2 ms sleep until the request is done or 60 s of real time
// have passed. A timeout also returns normally, with the request unfinished, so callers must check
// Result().
WebRequest Fetch(Engine& engine, const std::string& url) {
    WebRequest r = WebRequest::Get(url);
    r.Send();
    for (auto end = std::chrono::steady_clock::now() + 60s;
         !r.IsDone() && std::chrono::steady_clock::now() < end;) {
        engine.Step(1.f / 60);
        std::this_thread::sleep_for(2ms);
    }
    return r;
}

TEST(ContentServer, ServesTheSampleAdFlagsOnLoopback) {
    // Port 0 lets the server take any free port, so a busy 8765 cannot fail the test. The real
    // port is then known only from the line the server prints.
    ChildProcess server({kServer, "--root", kSamples, "--port", "0"});
    ASSERT_TRUE(server.Started());
    // The server prints this line after binding its port and installing its signal handlers, so
    // both the requests and the SIGTERM below must come after it.
    ASSERT_TRUE(server.WaitForOutput("/\n")) << server.Output();
    ASSERT_NE(server.Output().find("serving "), std::string::npos) << server.Output();
    const std::string base = ServedAddress(server.Output());
    ASSERT_FALSE(base.empty()) << server.Output();

    Engine engine;
    // The game appends the time in seconds to the address; the query picks no other file.
    WebRequest flags = Fetch(engine, base + "ad-flags.json?time=1766540000");
    ASSERT_EQ(flags.Result(), WebResult::Success) << flags.Error();
    auto list =
        JsonReader::Read<AdFlagList>(flags.Text(), "ad-flag document", [](JsonObject& o, AdFlagList& l) {
            o.ReadArray("AdIds", l.AdIds, ReadFlags);
        });
    ASSERT_TRUE(list);
    // Has to be fatal, as the next line indexes the first entry.
    ASSERT_GE(list->AdIds.size(), 2u);
    const AdFlags& ours = list->AdIds[0];
    EXPECT_EQ(ours.BundleId, "com.pedalrush.game");
    EXPECT_TRUE(ours.ShowAdsFlag);
    EXPECT_EQ(ours.InterstitialAdDelayTime, "10");
    EXPECT_EQ(ours.RewardedAdDelayTime, "30");
    EXPECT_NE(ours.BundleVersionCode, PR_VERSION_TEXT) << "the sample must not switch this build's ads off";

    // Decoded, the last two are ../CMakeLists.txt and ../../CMakeLists.txt, which lead from
    // samples up to tools/content-server and tools.
    for (const char* outside : {"missing.json", "%2e%2e/CMakeLists.txt", "..%2f..%2fCMakeLists.txt"}) {
        WebRequest r = Fetch(engine, base + outside);
        EXPECT_EQ(r.Result(), WebResult::ProtocolError) << outside << ": " << r.Text().substr(0, 80);
    }

    // The handler stops the listening loop, and main returns 0 only if that loop reports success.
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0) << server.Output();
}

TEST(ContentServer, RefusesWhatItCannotServe) {
    // Each row fails a different check: not a folder, port above 65535, no root, unknown option,
    // negative delay. All end in Usage, which returns 2, whereas a failure to listen returns 1.
    for (std::vector<std::string> args : {std::vector<std::string>{"--root", "/no/such/folder"},
                                          {"--root", kSamples, "--port", "70000"},
                                          {"--port", "0"},
                                          {"--root", kSamples, "--host", "0.0.0.0"},
                                          {"--root", kSamples, "--delay-ms", "-5"}}) {
        // With the program in front, args[1] and args[2] in the message below are the row's first
        // option and its value, so a row needs at least two entries.
        args.insert(args.begin(), kServer);
        ChildProcess server(args);
        EXPECT_EQ(server.Wait(), 2) << args[1] << " " << args[2] << "\n" << server.Output();
        EXPECT_NE(server.Output().find("usage: content-server"), std::string::npos) << server.Output();
    }
}

} // namespace
