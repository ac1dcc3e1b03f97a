#pragma once
// The ad-flag document the maker hosts: a list of entries, one per application (by package
// identifier), each with the placement switches and the least spacing of full-screen ads.
// The two delays come as texts holding a decimal integer and are converted only when an
// entry is applied.
//
//     { "AdIds": [ { "BundleId": "com.pedalrush.game", "ShowAdsFlag": true, ...,
//                    "InterstitialAdDelayTime": "10", "RewardedAdDelayTime": "30" } ] }

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry; the values are what a fresh entry holds before the document is read into it.
struct AdsToShowFlagStruct {
    std::string BundleId;
    bool ShowAdsFlag = false;
    bool ShowRewardedInterstitialAdsFlag = false;
    bool ShowCustomNativeAdsFlag = false;
    bool ShowAdmobNativeAdsFlag = false;
    bool ShowBannerAdsFlag = true;
    bool ShowRewardedAdsFlag = true;
    // None when the entry leaves it out: then no version matches it.
    std::optional<std::string> BundleVersionCode;
    std::string InterstitialAdDelayTime = "10";
    std::string RewardedAdDelayTime = "30";
};

struct AdsToShowFlagStructList {
    // None once the entries have been applied.
    std::optional<std::vector<AdsToShowFlagStruct>> AdIds = std::vector<AdsToShowFlagStruct>{};
};

namespace AdFlagDocument {
// Small on purpose: the document holds a few dozen entries of short texts.
inline constexpr size_t MaxBytes = 256 * 1024;
// The document, or none (logged) when it is not one: not JSON, not an object, too big or too
// deep, or a member of the wrong type.
std::optional<AdsToShowFlagStructList> Read(std::string_view text);
// A delay text as whole seconds: an optional sign and decimal digits, blanks around them
// allowed, within 32 bits; none for anything else.
std::optional<int32_t> DelaySeconds(std::string_view text);
} // namespace AdFlagDocument
