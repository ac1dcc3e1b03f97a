#pragma once
// Connects the cross-promotion pieces, once per run: the catalogue downloader and the house
// panel of each promotion list (at the list's number) and the one advanced panel, which
// ShowCustomNativePanel opens together with that list's house panel.

#include "core/Singleton.h"
#include "promo/CustomPrmotionalListNo.h"

#include <vector>

class ChartboostManager;
class CustomNativeAdvanceAdAutoLoader;
class JsonParsing;
class ShowNativeChartboost;

class CustomCrossPromotionalReferenceContainer : public Singleton<CustomCrossPromotionalReferenceContainer> {
    PR_COMPONENT(CustomCrossPromotionalReferenceContainer,
                 Singleton<CustomCrossPromotionalReferenceContainer>)
public:
    std::vector<Ref<JsonParsing>> jsonParsersArray;              // index 0 ListNo1, 1 ListNo2
    std::vector<Ref<ChartboostManager>> chartboostManagersArray; // the same indexing
    Ref<CustomNativeAdvanceAdAutoLoader> customNativeAdvanceAdAutoLoader;

    // Opens the advanced panel for `list` with the house panel of that list.
    void ShowCustomNativePanel(CustomPrmotionalListNo list);
    // The same for a button: 0 is ListNo1, 1 ListNo2.
    void ShowCustomNativePanelNo(int list);

private:
    Ref<ShowNativeChartboost> showNativeChartboostScript; // found on first use
};
