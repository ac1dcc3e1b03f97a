#pragma once
// The advanced native promotion panel: every game of its list that has an icon at once, with
// names and descriptions; a slot's button opens that game's store link (ShowGameWithId). While
// the first four icons of the list have not all arrived it copies the catalogue again every
// second; then it makes one last copy and stops.

#include "promo/NativePromoPanel.h"

#include <vector>

class Text;

class CustomNativeAdvanceAdAutoLoader : public NativePromoPanel {
    PR_COMPONENT(CustomNativeAdvanceAdAutoLoader, NativePromoPanel)
public:
    static constexpr float CheckSeconds = 1;

    std::vector<Ref<Text>> GameNamesArray;
    std::vector<Ref<Text>> GameDescriptionArray;

    void OnEnable() override;
    void showIcons() override;
    void HideIcons() override;
    void CheckForAllImagesToDownload();

private:
    void CopyWithTexts();
};
