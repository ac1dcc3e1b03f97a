// The ads on a first launch, played through the real executable (headless) against the local
// content server and its sample ad flags: the consent question answered with the keyboard,
// then the garage with its two banners over it.

#include "app/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const FirstLaunch =
    R"(# the question is up with YES framed; the arrows move the frame, Escape does not get past it
expect-active ConsentCanvas/ConsentPanel true
frames 300
expect-active ConsentCanvas/ConsentPanel/Card/YesButton/FocusFrame true
expect-active ConsentCanvas/ConsentPanel/Card/NoButton/FocusFrame false
expect-value * ApplovinAdsController isLocallyInitializedFlag == false
key tap Right
frames 2
expect-active ConsentCanvas/ConsentPanel/Card/NoButton/FocusFrame true
expect-active ConsentCanvas/ConsentPanel/Card/YesButton/FocusFrame false
key tap Escape
frames 2
expect-active ConsentCanvas/ConsentPanel true
key tap Left
frames 2
expect-active ConsentCanvas/ConsentPanel/Card/YesButton/FocusFrame true
key tap Return
frames 2
expect-pref ConsentValue == 1

# the garage, and the sample document's banners: two strips in the top corners
wait 1
expect-active GarageHandler true
wait 20
expect-active "Banner pedal-rush-banner-right" true
expect-active "Banner pedal-rush-banner-left" true
expect-value * ApplovinAdsController isLocallyInitializedFlag == true
)";

struct AdsPlay : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("pr-ads-play-" + std::to_string(::getpid()));
    AdsPlay() { fs::create_directories(dir / "config"); }
    ~AdsPlay() override { fs::remove_all(dir); }
};

TEST_F(AdsPlay, FirstLaunchAnsweredByKeyboardShowsTheBannersInTheGarage) {
    ChildProcess server({std::string(PR_BINARY_DIR) + "/content-server", "--root",
                         std::string(PR_SOURCE_DIR) + "/tools/content-server/samples", "--port", "0"});
    ASSERT_TRUE(server.WaitForOutput("/\n")) << server.Output();
    const std::string address = ServedAddress(server.Output());
    ASSERT_FALSE(address.empty()) << server.Output();

    const fs::path script = dir / "first-launch.script";
    std::ofstream(script) << FirstLaunch;
    // The player's own settings file stays out of it.
    ChildProcess game({std::string(PR_BINARY_DIR) + "/pedal-rush", "--headless", "--data-dir",
                       (dir / "data").string(), "--content-address", address, "--script", script.string()},
                      {{"XDG_CONFIG_HOME", (dir / "config").string()}});
    EXPECT_EQ(game.Wait(), 0) << game.Output();
    // Whether the document arrived before the answer (and waited for it) depends on how fast
    // the server answers against 300 headless frames; both orders are covered in AdFlagsTest.
    // Either way the networks start only with the document applied.
    EXPECT_NE(game.Output().find("ad flags: applied the entry for"), std::string::npos);
}

} // namespace
