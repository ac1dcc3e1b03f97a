/*
 * Turns the JSON text into entries and, as a separate step, delay texts into seconds. Read passes
 * ReadList to JsonReader, and ReadList has ReadEntry fill the entries; a delay that is no number
 * is refused only by DelaySeconds.
 */
#include "ads/AdFlagDocument.h"

#include "platform/net/JsonReader.h"

#include <cctype>
#include <charconv>

namespace AdFlagDocument {

namespace {

constexpr JsonLimits Limits{MaxBytes, 8};

void ReadEntry(JsonObject& o, AdsToShowFlagStruct& e) {
    o.Read("BundleId", e.BundleId);
    o.Read("ShowAdsFlag", e.ShowAdsFlag);
    o.Read("ShowRewardedInterstitialAdsFlag", e.ShowRewardedInterstitialAdsFlag);
    o.Read("ShowCustomNativeAdsFlag", e.ShowCustomNativeAdsFlag);
    o.Read("ShowAdmobNativeAdsFlag", e.ShowAdmobNativeAdsFlag);
    o.Read("ShowBannerAdsFlag", e.ShowBannerAdsFlag);
    o.Read("ShowRewardedAdsFlag", e.ShowRewardedAdsFlag);
    // Read only when present, so an absent version stays nullopt instead of becoming an empty
    // text.
    if (o.Has("BundleVersionCode")) {
        std::string version;
        o.Read("BundleVersionCode", version);
        e.BundleVersionCode = std::move(version);
    }
    o.Read("InterstitialAdDelayTime", e.InterstitialAdDelayTime);
    o.Read("RewardedAdDelayTime", e.RewardedAdDelayTime);
}

void ReadList(JsonObject& o, AdsToShowFlagStructList& list) {
    std::vector<AdsToShowFlagStruct> entries;
    o.ReadArray("AdIds", entries, ReadEntry);
    list.AdIds = std::move(entries);
}

bool Blank(char c) {
    // isspace is undefined for negative values, which bytes above 127 are where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::optional<AdsToShowFlagStructList> Read(std::string_view text) {
    return JsonReader::Read<AdsToShowFlagStructList>(text, "ad-flag document", ReadList, Limits);
}

std::optional<int32_t> DelaySeconds(std::string_view text) {
    while (!text.empty() && Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Blank(text.back()))
        text.remove_suffix(1);
    const bool had = !text.empty() && text.front() == '+'; // from_chars takes no plus sign
    if (had) text.remove_prefix(1);
    // A lone "+" is empty by now, and "+-5" would otherwise convert to -5.
    if (text.empty() || (had && (text.front() == '+' || text.front() == '-'))) return std::nullopt;
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit: "10s" yields 10 with end at the "s", so it is
    // refused. "2147483648" fails as out of range; "-5" passes.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace AdFlagDocument
