/*
 * Configures and starts the banner SDK, then keeps up to two banner views that are created, shown,
 * hidden and removed on request. Each of these steps runs inside Guarded, so an exception ends up
 * in the error log and does not reach the caller. DualLayout decides, afresh on each call, whether
 * the second view takes part. RequestBannerAd has to run before the show, hide and remove calls
 * have a view to act on.
 */
#include "ads/AdmobAdsController.h"

#include "ads/ShowAdsController.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/sdk/BannerSdk.h"
#include "platform/sdk/BannerView.h"

#include <exception>

PR_DESCRIBE(AdmobAdsController) {
    type.Operation("RequestBannerAd", &AdmobAdsController::RequestBannerAd);
    type.Operation("ShowBannerAd", &AdmobAdsController::ShowBannerAd);
    type.Operation("HideBannerAd", &AdmobAdsController::HideBannerAd);
    type.Operation("DestroyBannerAd", &AdmobAdsController::DestroyBannerAd);
    type.StaticOperation("IsInternetAvailable", &AdmobAdsController::IsInternetAvailable);
    type.Property("isAdmobInitialized", &AdmobAdsController::IsAdmobInitialized);
    type.Property("_appId", &AdmobAdsController::_appId);
    type.Property("_bannerID", &AdmobAdsController::_bannerID);
    type.Property("_bannerID_2", &AdmobAdsController::_bannerID_2);
    // The names stand in the order of the BannerSize values, from Banner = 0 to Leaderboard = 4,
    // so a size added to the enum needs its name at the same place here.
    type.Property("adSize_InSingleMode", &AdmobAdsController::adSize_InSingleMode,
                  {"Banner", "SmartBanner", "MediumRectangle", "IABBanner", "Leaderboard"});
}

namespace {
// An exception skips the rest of `body` but not the code after the Guarded call. In a body that
// handles two banners, a throw from the first therefore leaves the second untouched.
template <typename F> void Guarded(const char* step, F body) {
    try {
        body();
    } catch (const std::exception& e) {
        Log::Error("ads: ", step, " failed: ", e.what());
    } catch (...) {
        Log::Error("ads: ", step, " failed");
    }
}
} // namespace

bool AdmobAdsController::IsInternetAvailable() {
    return Network::IsReachable();
}

AdSize AdmobAdsController::SizeOf(BannerSize size) {
    switch (size) {
    case BannerSize::Banner:
        return AdSize::Banner();
    case BannerSize::MediumRectangle:
        return AdSize::MediumRectangle();
    case BannerSize::IABBanner:
        return AdSize::IABBanner();
    case BannerSize::Leaderboard:
        return AdSize::Leaderboard();
    // A stored setting of, say, 7 matches no case and ends here too.
    case BannerSize::SmartBanner:
    default:
        return AdSize::SmartBanner();
    }
}

// One ready adapter is enough: with one ready and one not, the flag becomes true, and the loop
// still goes on so that every adapter is logged. An empty list leaves the flag as it was.
void AdmobAdsController::OnInitialized(const InitializationStatus& status) {
    for (const auto& [name, adapter] : status.adapters) {
        if (adapter.state == AdapterState::Ready) {
            isAdmobInitialized = true;
            Log::Plain("Adapter: ", name, " is initialized.");
        } else {
            Log::Plain("Adapter: ", name, " not ready.");
        }
    }
}

void AdmobAdsController::Start() {
    Guarded("starting the banner SDK", [&] {
        BannerSdk& sdk = BannerSdk::Get();
        sdk.SetiOSAppPauseOnBackground(true);
        RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
        configuration.testDeviceIds = {"SIMULATOR", _appId};
        // The configuration is handed over before Initialize. The callback is a static method, so
        // it needs no controller to be alive when the SDK calls back.
        sdk.SetRequestConfiguration(configuration);
        sdk.Initialize(&AdmobAdsController::OnInitialized);
    });
}

bool AdmobAdsController::DualLayout() const {
    ShowAdsController* facade = ShowAdsController::Instance();
    // Without a façade the default layout holds.
    return !facade || facade->bannerCountType != ShowAdsController::BannerCountType::SingleBanner;
}

void AdmobAdsController::RequestBannerAd() {
    Guarded("requesting banners", [&] {
        BannerSdk& sdk = BannerSdk::Get();
        if (bannerView) bannerView->Destroy();
        // These are the values for the first of two banners; the single layout replaces both just
        // below.
        adSize = AdSize::Banner();
        adPosition = AdPosition::TopRight;
        const bool dual = DualLayout();
        if (!dual) {
            adSize = SizeOf(adSize_InSingleMode);
            adPosition = adPosition_InSingleMode;
        }
        bannerView = sdk.CreateBanner(_bannerID, adSize, adPosition);
        PR_REQUIRE(bannerView, "ads: the banner SDK made no banner for '", _bannerID, "'");
        bannerView->LoadAd(CreateAdRequest());
        if (!dual) return;
        // The second view is replaced in the same way as the first: the old one is destroyed
        // before its pointer is overwritten.
        if (bannerView_2) bannerView_2->Destroy();
        adSize_2 = AdSize::Banner();
        adPosition_2 = AdPosition::TopLeft;
        bannerView_2 = sdk.CreateBanner(_bannerID_2, adSize_2, adPosition_2);
        PR_REQUIRE(bannerView_2, "ads: the banner SDK made no banner for '", _bannerID_2, "'");
        bannerView_2->LoadAd(CreateAdRequest());
    });
}

void AdmobAdsController::ShowBannerAd() {
    Guarded("showing banners", [&] {
        // The pointer is null until a banner has been requested, in which case the call does
        // nothing.
        if (bannerView) bannerView->Show();
        if (DualLayout() && bannerView_2) bannerView_2->Show();
    });
}

void AdmobAdsController::HideBannerAd() {
    Guarded("hiding banners", [&] {
        if (bannerView) bannerView->Hide();
        if (DualLayout() && bannerView_2) bannerView_2->Hide();
    });
}

void AdmobAdsController::DestroyBannerAd() {
    Guarded("removing banners", [&] {
        if (bannerView) bannerView->Destroy();
        if (DualLayout() && bannerView_2) bannerView_2->Destroy();
    });
}
