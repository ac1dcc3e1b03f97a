/*
 * Checks the garage's link buttons: which address each one hands on, and whether its click sounds
 * before or after. The fixture replaces the URL launcher with one that records the address and the
 * clicks heard so far, so nothing is really opened.
 */
#include "garage/GarageFixture.h"

#include "core/LinkSettings.h"
#include "platform/app/Application.h"
#include "platform/app/OpenUrl.h"
#include "platform/log/Log.h"

#include <string>
#include <vector>

namespace {

struct GarageLinks : GarageFixture {
    struct Opened {
        std::string url;
        int clicksBefore; // the clicks heard when the link was handed on
    };
    std::vector<Opened> opened;
    std::shared_ptr<LinkSettings> links = std::make_shared<LinkSettings>();

    GarageLinks() {
        links->developerId = "Some+Maker";
        links->privacyPolicyLink = "https://maker.example/privacy";
        // The same object stays reachable through `links`, so a test can change an address after
        // the fixture is set up.
        LinkSettings::SetInstance(links);
        Application::SetIdentity("org.example.bikes", "2.0");
        Application::SetUrlLauncher([this](const std::string& url) {
            opened.push_back({url, ClickCount()});
            // Reports success, as a launcher that opened the address would.
            return true;
        });
    }
    ~GarageLinks() override { LinkSettings::SetInstance(nullptr); }
};

TEST_F(GarageLinks, EachLinkButtonOpensItsAddressWithTheClick) {
    struct Case {
        const char* operation;
        const char* url;
        int clicksBefore; // 0: the link opens before the click, 1: after it
    };
    const Case cases[] = {
        {"MoreGame", "https://play.google.com/store/apps/developer?id=Some+Maker", 0},
        {"RateUs", "market://details?id=org.example.bikes", 0},
        {"PrivacyPolicy", "https://maker.example/privacy", 1},
    };
    OpenGarage();
    for (const Case& c : cases) {
        // Stopping the source sets its one-shot count back to 0, so the counts below are absolute
        // for each case.
        sounds->soundsAudioSource->Stop();
        opened.clear();
        ASSERT_TRUE(garage->CallOperation(c.operation, {})) << c.operation;
        ASSERT_EQ(opened.size(), 1u) << c.operation;
        EXPECT_EQ(opened[0].url, c.url) << c.operation;
        // Together with the final count of 1 this fixes the order: 0 here means that the click
        // came after the link, 1 that it came before.
        EXPECT_EQ(opened[0].clicksBefore, c.clicksBefore) << c.operation;
        EXPECT_EQ(ClickCount(), 1) << c.operation;
    }
}

TEST_F(GarageLinks, ABadPolicyAddressIsLoggedAndNotOpened) {
    links->privacyPolicyLink = "file:///etc/passwd";
    OpenGarage();
    sounds->soundsAudioSource->Stop();
    Log::Capture log;
    garage->PrivacyPolicy();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "'file:///etc/passwd' is not opened"));
    // The refusal does not swallow the click.
    EXPECT_EQ(ClickCount(), 1);
}

} // namespace
