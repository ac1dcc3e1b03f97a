#pragma once
// Fetches the ad-flag document once per launch, in the background, and copies the entry for
// this application into the ad façade's placement settings. Once an entry is applied it marks
// the download done (the interstitial and rewarded controller waits for that) and asks the
// façade to start the ad networks. Nothing is saved: each launch starts from the façade's
// defaults and downloads again. Offline, with the host down or with a bad document, one line
// goes to the log and the façade keeps what it has.

#include "ads/AdFlagDocument.h"
#include "core/Singleton.h"
#include "platform/net/WebLimits.h"

#include <string>

class ShowAdsFlag_ServerDownload : public Singleton<ShowAdsFlag_ServerDownload> {
    PR_COMPONENT(ShowAdsFlag_ServerDownload, Singleton<ShowAdsFlag_ServerDownload>)
public:
    // The document's address without its time stamp; the stamp is appended directly, so the
    // text ends in whatever query key the host expects ("...?time=").
    std::string serverUrlForLinks;
    // Set once an entry for this application has been applied; never cleared in a launch.
    bool dataDownloadedFromServerFlag = false;
    AdsToShowFlagStructList adsToShowFlagStructList;
    // What the request may cost; the body stops where a document would be refused anyway.
    WebLimits requestLimits = DocumentLimits();

    // Seconds since 1970-01-01 UTC, whole, in decimal.
    static std::string getUTCTime();

    void Start() override;

private:
    static WebLimits DocumentLimits();
    Routine ReadJsonDataForAdIds();
    Routine SettingGameAdIdsToDataBaseCoroutine();
    // False (logged) when a delay text is not a whole number; the flags are already copied.
    bool Apply(const AdsToShowFlagStruct& entry);
};
