/*
 * Runs a small panel that offers one game at a time, driven by a chain of delayed calls in which
 * each ChangeGame step schedules the next one by name. Enabling the panel picks the list, copies
 * links and sprites from that list's downloader and then starts the chain at slot 1. The icon on
 * show and GenaricURL change together, so ShowGame opens the game the player sees. Disabling is
 * handled by the base class, which cancels the pending step.
 */
#include "promo/CustomNativeAdAutoLoader.h"

#include "ads/ShowAdsController.h"
#include "platform/app/OpenUrl.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "promo/CustomCrossPromotionalReferenceContainer.h"

#include <string>

PR_DESCRIBE(CustomNativeAdAutoLoader) {
    type.Operation("ShowGame", &CustomNativeAdAutoLoader::ShowGame);
    type.Operation("CustomNativeIconClicked", &CustomNativeAdAutoLoader::CustomNativeIconClicked);
    // The five ChangeGame names must match the strings that ChangeGame builds for Invoke.
    type.Operation("ChangeGame1", &CustomNativeAdAutoLoader::ChangeGame1);
    type.Operation("ChangeGame2", &CustomNativeAdAutoLoader::ChangeGame2);
    type.Operation("ChangeGame3", &CustomNativeAdAutoLoader::ChangeGame3);
    type.Operation("ChangeGame4", &CustomNativeAdAutoLoader::ChangeGame4);
    type.Operation("ChangeGame5", &CustomNativeAdAutoLoader::ChangeGame5);
    type.Property("GenaricURL", &CustomNativeAdAutoLoader::GenaricUrl);
}

void CustomNativeAdAutoLoader::OnEnable() {
    // SelectList must run before the copy, because the copy finds its downloader through the list
    // number set here.
    SelectList();
    CopyFromDownloader();
    ShowAdsController* ads = ShowAdsController::Instance();
    // With the flag clear the panel stays as the scene left it.
    if (ads && ads->showCustomNativeAdsFlag) showIcons();
}

void CustomNativeAdAutoLoader::showIcons() {
    if (!Network::IsReachable()) return;
    for (const Ref<GameObject>& o : {IconObject, crossButton, label})
        if (GameObject* object = o.Get()) object->SetActive(true);
    CancelInvoke(); // one rotation at a time
    ChangeGame1();
}

void CustomNativeAdAutoLoader::HideIcons() {
    for (const Ref<GameObject>& o : {IconObject, crossButton, label})
        if (GameObject* object = o.Get()) object->SetActive(false);
}

void CustomNativeAdAutoLoader::ShowGame() {
    Log::Plain("GenaricURL", GenaricURL);
    Application::OpenUrl(GenaricURL);
}

void CustomNativeAdAutoLoader::CustomNativeIconClicked() {
    CustomCrossPromotionalReferenceContainer* container =
        CustomCrossPromotionalReferenceContainer::Instance();
    PR_REQUIRE(container, "promotion panel: no cross-promotion container in the scene");
    container->ShowCustomNativePanel(customPrmotionalListNo);
}

void CustomNativeAdAutoLoader::ChangeGame(int slot) {
    // Slots count from 1 and wrap around: with five slots, slot 2 gives 2 % 5 + 1 = 3 and slot 5
    // gives 0 + 1 = 1.
    const std::string next = "ChangeGame" + std::to_string(slot % Slots + 1);
    // A skipped slot leaves the previous icon and GenaricURL alone, so the two still agree. With
    // no icons at all a full round takes 5 × 0.2 = 1 second; with a single icon it takes 4 + 4 ×
    // 0.2 = 4.8 seconds.
    if (!HasIcon(slot - 1)) {
        // Slots 4 and 5 without an icon fetch what the downloader has by now.
        if (slot == 4) CopyFromDownloader();
        Invoke(next, SkipSeconds);
        if (slot == 5) CopyFromDownloader();
        return;
    }
    GenaricURL = Link(slot);
    EnableDisableImages(slot - 1);
    Invoke(next, SlotSeconds);
}

void CustomNativeAdAutoLoader::ChangeGame1() {
    ChangeGame(1);
}
void CustomNativeAdAutoLoader::ChangeGame2() {
    ChangeGame(2);
}
void CustomNativeAdAutoLoader::ChangeGame3() {
    ChangeGame(3);
}
void CustomNativeAdAutoLoader::ChangeGame4() {
    ChangeGame(4);
}
void CustomNativeAdAutoLoader::ChangeGame5() {
    ChangeGame(5);
}
