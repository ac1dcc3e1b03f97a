#pragma once
// The game's layer over the banner SDK. When it starts it configures and initialises the SDK;
// once any mediation adapter reports itself ready the SDK counts as initialised. The ad façade
// then asks it to create and load the banners of its layout (two standard banners in the top
// corners, or one banner whose size and position are settings) and to show, hide or remove
// them.

#include "core/Singleton.h"
#include "platform/sdk/BannerTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class BannerView;
struct InitializationStatus;

class AdmobAdsController : public Singleton<AdmobAdsController> {
    PR_COMPONENT(AdmobAdsController, Singleton<AdmobAdsController>)
public:
    enum class BannerSize : int32_t {
        Banner = 0,
        SmartBanner = 1,
        MediumRectangle = 2,
        IABBanner = 3,
        Leaderboard = 4
    };

    // Set once the SDK reports an adapter ready (on the SDK's thread); never cleared.
    static inline std::atomic<bool> isAdmobInitialized{false};

    std::string _appId; // registered as a test device
    std::shared_ptr<BannerView> bannerView;
    std::string _bannerID;
    AdSize adSize = AdSize::Banner();
    AdPosition adPosition = AdPosition::TopRight;
    std::shared_ptr<BannerView> bannerView_2;
    std::string _bannerID_2;
    AdSize adSize_2 = AdSize::Banner();
    AdPosition adPosition_2 = AdPosition::TopLeft;
    BannerSize adSize_InSingleMode = BannerSize::SmartBanner;
    AdPosition adPosition_InSingleMode = AdPosition::Top;

    // The size a BannerSize value selects; any value outside the list is the smart banner.
    static AdSize SizeOf(BannerSize size);
    static void OnInitialized(const InitializationStatus& status);
    static bool IsAdmobInitialized() { return isAdmobInitialized.load(); }

    void Start() override;
    AdRequest CreateAdRequest() const { return {}; }
    void RequestBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    static bool IsInternetAvailable();

private:
    bool DualLayout() const;
};
