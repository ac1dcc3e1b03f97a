#pragma once
// The small native promotion panel: one game icon at a time, the next every 4 seconds, slots
// without an icon skipped after 0.2 seconds. It shows only while the ad façade's house-panel
// flag is set and the network is reachable. Icons that arrive after it opened reach it through
// the copies made whenever slot 4 or 5 still has none.
//
// Buttons: ShowGame (the game on show), CustomNativeIconClicked (the advanced panel of this
// list), ShowGameWithId, showIcons, HideIcons.

#include "promo/NativePromoPanel.h"

class CustomNativeAdAutoLoader : public NativePromoPanel {
    PR_COMPONENT(CustomNativeAdAutoLoader, NativePromoPanel)
public:
    static constexpr float SlotSeconds = 4;
    static constexpr float SkipSeconds = 0.2f;

    Ref<GameObject> crossButton; // the close button, shown and hidden with the panel
    Ref<GameObject> label;       // the caption

    const std::string& GenaricUrl() const { return GenaricURL; }

    void OnEnable() override;
    void showIcons() override;
    void HideIcons() override;
    void ShowGame();
    void CustomNativeIconClicked();
    void ChangeGame1();
    void ChangeGame2();
    void ChangeGame3();
    void ChangeGame4();
    void ChangeGame5();

private:
    void ChangeGame(int slot);

    std::string GenaricURL;
};
