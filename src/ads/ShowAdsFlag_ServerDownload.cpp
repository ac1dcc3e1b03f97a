/*
 * Downloads a list of ad settings, picks the entries whose BundleId is this application's and
 * writes them into ShowAdsController. Start launches one routine that fetches and parses the
 * document and waits for consent; it then starts a second that walks the entries and calls Apply.
 * The two share adsToShowFlagStructList: the first fills it, the second copies it and clears it at
 * the end. A failure before Apply leaves the façade's settings untouched.
 */
#include "ads/ShowAdsFlag_ServerDownload.h"

#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "ads/ShowAdsController.h"
#include "platform/app/Application.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <chrono>
#include <limits>

PR_DESCRIBE(ShowAdsFlag_ServerDownload) {
    type.Property("serverUrlForLinks", &ShowAdsFlag_ServerDownload::serverUrlForLinks);
    type.Property("dataDownloadedFromServerFlag", &ShowAdsFlag_ServerDownload::dataDownloadedFromServerFlag);
}

std::string ShowAdsFlag_ServerDownload::getUTCTime() {
    using namespace std::chrono;
    int64_t seconds = duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
    // Keeps the stamp within 32 signed bits: from January 2038 on it stays at 2147483647 instead
    // of growing further.
    seconds = std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
    return std::to_string(seconds);
}

WebLimits ShowAdsFlag_ServerDownload::DocumentLimits() {
    WebLimits limits;
    limits.maxBodyBytes = AdFlagDocument::MaxBytes;
    return limits;
}

void ShowAdsFlag_ServerDownload::Start() {
    StartRoutine(ReadJsonDataForAdIds());
}

Routine ShowAdsFlag_ServerDownload::ReadJsonDataForAdIds() {
    if (!Network::IsReachable()) {
        Log::Plain("ad flags: the network is not reachable; the ads keep their defaults");
        co_await NextFrame();
        co_return;
    }
    // The stamp changes each second, so a cache that goes by the full address does not answer with
    // an older document.
    WebRequest request = WebRequest::Get(serverUrlForLinks + getUTCTime(), requestLimits);
    co_await request.Send();
    if (request.Result() != WebResult::Success) {
        Log::Plain("ad flags: ", request.Error(), "; the ads keep their defaults");
        co_return;
    }
    std::optional<AdsToShowFlagStructList> document = AdFlagDocument::Read(request.Text());
    if (!document) co_return; // the reader has logged why
    adsToShowFlagStructList = std::move(*document);
    // The ad networks' first loads carry the player's consent answer: while the question is
    // still up, the document waits for it.
    Ref<SetUserAccessValueForAdNetworkds> gate = SetUserAccessValueForAdNetworkds::Instance();
    if (gate && !gate->ConsentHandedOver()) {
        Log::Plain("ad flags: waiting for the consent answer before starting the ad networks");
        while (gate && !gate->ConsentHandedOver())
            co_await NextFrame();
    }
    StartRoutine(SettingGameAdIdsToDataBaseCoroutine());
}

Routine ShowAdsFlag_ServerDownload::SettingGameAdIdsToDataBaseCoroutine() {
    // A copy: the entries stay as they came while the routine waits between frames.
    std::vector<AdsToShowFlagStruct> entries =
        adsToShowFlagStructList.AdIds.value_or(std::vector<AdsToShowFlagStruct>{});
    const std::string identifier = Application::Identifier();
    bool applied = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Six entries a frame, so a long list never holds one frame up.
        if (i % 6 == 0) co_await WaitForEndOfFrame();
        // The loop does not stop at a match. With two entries for this application the later one
        // overwrites the settings of the earlier, and the networks' start call is made for each.
        if (entries[i].BundleId != identifier) continue;
        if (!Apply(entries[i])) co_return;
        applied = true;
    }
    adsToShowFlagStructList.AdIds.reset();
    if (!applied)
        Log::Plain("ad flags: the document has no entry for ", identifier, "; the ads keep their defaults");
}

// Copies the switches first and reads the delays after them, so a false return can leave new
// switches, and a new interstitial delay, in the façade. What it does hold back is the done flag
// and the start of the ad networks.
bool ShowAdsFlag_ServerDownload::Apply(const AdsToShowFlagStruct& entry) {
    ShowAdsController* ads = ShowAdsController::Instance();
    PR_REQUIRE_OR(ads, return false, "ad flags: no ShowAdsController in the scene to apply the ad flags to");
    ads->showInterstitialAdsFlag = entry.ShowAdsFlag;
    ads->showRewardedInterstitialAdsFlag = entry.ShowRewardedInterstitialAdsFlag;
    ads->showCustomNativeAdsFlag = entry.ShowCustomNativeAdsFlag;
    ads->showAdmonNativeAdsFlag = entry.ShowAdmobNativeAdsFlag;
    ads->showBannerAdsFlag = entry.ShowBannerAdsFlag;
    ads->showRewardedAdsFlag = entry.ShowRewardedAdsFlag;

    std::optional<int32_t> interstitial = AdFlagDocument::DelaySeconds(entry.InterstitialAdDelayTime);
    if (!interstitial) {
        Log::Error("ad flags: InterstitialAdDelayTime \"", entry.InterstitialAdDelayTime,
                   "\" is not a whole number of seconds; the ad networks are not started");
        return false;
    }
    ads->interstitialAdDelayTime = static_cast<float>(*interstitial);
    std::optional<int32_t> rewarded = AdFlagDocument::DelaySeconds(entry.RewardedAdDelayTime);
    if (!rewarded) {
        Log::Error("ad flags: RewardedAdDelayTime \"", entry.RewardedAdDelayTime,
                   "\" is not a whole number of seconds; the ad networks are not started");
        return false;
    }
    ads->rewardedAdDelayTime = static_cast<float>(*rewarded);

    // The build under review by the store shows no ads.
    if (entry.BundleVersionCode && *entry.BundleVersionCode == Application::Version()) {
        ads->showInterstitialAdsFlag = false;
        ads->showRewardedInterstitialAdsFlag = false;
        ads->showCustomNativeAdsFlag = false;
        ads->showAdmonNativeAdsFlag = false;
        ads->showBannerAdsFlag = false;
        ads->showRewardedAdsFlag = false;
    }
    // Set before the start call, so that code run by that call already finds the download marked
    // as done.
    dataDownloadedFromServerFlag = true;
    Log::Plain("ad flags: applied the entry for ", entry.BundleId, "; starting the ad networks");
    ads->InitialAdsCallForAllNetworks();
    return true;
}
