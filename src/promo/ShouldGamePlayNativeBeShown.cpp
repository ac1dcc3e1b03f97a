/*
 * Copies the ad controller's flag to the panel's active state on each enable; with no controller
 * the panel is switched off.
 */
#include "promo/ShouldGamePlayNativeBeShown.h"

#include "ads/ShowAdsController.h"
#include "platform/log/Check.h"

PR_DESCRIBE(ShouldGamePlayNativeBeShown) {}

void ShouldGamePlayNativeBeShown::OnEnable() {
    GameObject* panel = customGamePlayNativePanel.Get();
    PR_REQUIRE(panel, "in-ride promotion: no panel to switch");
    ShowAdsController* ads = ShowAdsController::Instance();
    panel->SetActive(ads && ads->showCustomNativeAdsFlag);
}
