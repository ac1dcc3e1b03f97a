#pragma once
// What the ad SDK stand-ins are told from outside: the mediation SDK key and ad-unit ids, the
// banner ids and test-device id, and how the stand-ins behave (fill rate and latency per ad
// unit, seeded so that a test sees the same fills every run; adapters reported when the
// banner SDK is ready; how long an interstitial keeps its close control back and how long a
// rewarded video plays). The values come from the `[ads]` table of the settings file; the
// defaults fill every load after half a second.
//
//   [ads]
//   max_sdk_key = "..."               interstitial_ad_unit_id = "..."   rewarded_ad_unit_id = "..."
//   banner_app_id = "..."             banner_id = "..."                 banner_id_2 = "..."
//   seed = 1                          init_latency = 0.3                (seconds)
//   fill_rate = 1                     latency = 0.5                     (every unit not listed below)
//   interstitial_close_delay = 3      rewarded_video_length = 5
//   reward_label = "coins"            reward_amount = 1
//   adapters = [{ name = "GADMobileAds", ready = true }]
//   [ads.units."unit id"]             fill_rate = 0.5, latency = 2      (one unit)

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct AdUnitBehaviour {
    float fillRate = 1;          // chance that a load fills, 0..1
    float latencySeconds = 0.5f; // real time from a load request to its outcome
};

struct AdSdkSettings {
    // Mediation SDK.
    std::string maxSdkKey;
    std::string interstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
    std::string rewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
    // Banner SDK.
    std::string bannerAppId;
    std::string bannerId;
    std::string bannerId2;

    // Behaviour of the stand-ins.
    uint32_t seed = 1;
    float initLatencySeconds = 0.3f;
    AdUnitBehaviour defaultUnit;
    std::map<std::string, AdUnitBehaviour> units; // by ad-unit id; others take defaultUnit
    std::vector<std::pair<std::string, bool>> adapters{{"GADMobileAds", true}};
    float interstitialCloseDelaySeconds = 3;
    float rewardedVideoSeconds = 5;
    std::string rewardLabel = "coins";
    int rewardAmount = 1;

    const AdUnitBehaviour& Behaviour(const std::string& adUnitId) const;

    // Reads the `[ads]` table of a settings file's text over these values. A value of the
    // wrong type or out of range is reported in `error` (one line per value) and keeps its
    // current value; false when the text is not TOML at all (nothing changes then).
    bool ReadToml(std::string_view text, std::string& error);
};
