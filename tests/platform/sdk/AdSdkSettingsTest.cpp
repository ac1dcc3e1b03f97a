/*
 * Checks how the ad settings are read from TOML text: which values land where, what missing ones
 * fall back to, and how wrong ones are reported. A wrong value is named in the error text and
 * leaves its setting alone, while text that is not TOML makes the whole read fail.
 */
#include "platform/sdk/AdSdkSettings.h"

#include <gtest/gtest.h>

TEST(AdSdkSettings, ReadsTheAdsTable) {
    AdSdkSettings s;
    std::string error;
    ASSERT_TRUE(s.ReadToml(R"(
[ads]
max_sdk_key = "k"
interstitial_ad_unit_id = "inter"
banner_id_2 = "b2"
seed = 42
fill_rate = 0.25
latency = 2
adapters = [{ name = "A", ready = false }, { name = "B", ready = true }]
[ads.units.inter]
fill_rate = 0
)",
                           error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(s.maxSdkKey, "k");
    EXPECT_EQ(s.interstitialAdUnitId, "inter");
    // Not in the text, so the default stays.
    EXPECT_EQ(s.rewardedAdUnitId, "ENTER_REWARD_AD_UNIT_ID_HERE");
    EXPECT_EQ(s.bannerId2, "b2");
    EXPECT_EQ(s.seed, 42u);
    // "other" has no table of its own and gets the [ads] values; "inter" overrides the fill rate
    // with 0 and takes its latency from them.
    EXPECT_FLOAT_EQ(s.Behaviour("other").fillRate, 0.25f);
    EXPECT_FLOAT_EQ(s.Behaviour("inter").fillRate, 0.f);
    EXPECT_FLOAT_EQ(s.Behaviour("inter").latencySeconds, 2.f); // unset values come from the defaults
    ASSERT_EQ(s.adapters.size(), 2u);
    EXPECT_EQ(s.adapters[0], (std::pair<std::string, bool>{"A", false}));
}

TEST(AdSdkSettings, BadValuesAreReportedAndKeepTheirValue) {
    struct Case {
        const char* text;
        const char* reported;
    };
    const Case cases[] = {
        {"[ads]\nmax_sdk_key = 5", "ads.max_sdk_key"},
        {"[ads]\nfill_rate = 1.5", "ads.fill_rate"},
        {"[ads]\nlatency = -1", "ads.latency"},
        {"[ads]\nseed = -3", "ads.seed"},
        // A number with a point, far outside any whole number (found by the fuzzer).
        {"[ads]\nseed = -42222222222222222222222222222.5", "ads.seed"},
        {"[ads]\nreward_amount = 1e30", "ads.reward_amount"},
        {"[ads]\nadapters = [\"A\"]", "ads.adapters"},
        {"[ads.units]\nx = 1", "ads.units.x"},
        {"ads = 3", "ads is not a table"},
    };
    for (const Case& c : cases) {
        AdSdkSettings s;
        std::string error;
        // True although a value was bad, so a caller has to look at the error text as well. A fill
        // rate of 1.5, for example, is reported and the default of 1 stays.
        EXPECT_TRUE(s.ReadToml(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reported), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(s.maxSdkKey, "");
        EXPECT_FLOAT_EQ(s.defaultUnit.fillRate, 1.f);
        // The one adapter present by default survives a list with a wrong entry.
        EXPECT_EQ(s.adapters.size(), 1u);
    }
    AdSdkSettings s;
    std::string error;
    EXPECT_FALSE(s.ReadToml("[ads\n", error));
    EXPECT_FALSE(error.empty());
}
