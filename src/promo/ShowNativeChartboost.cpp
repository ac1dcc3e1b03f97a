/*
 * Maps the chosen promotion list to an index and asks the house panel at that place in the
 * container to show itself. The index is worked out again on each enable, so a changed list takes
 * effect the next time.
 */
#include "promo/ShowNativeChartboost.h"

#include "platform/log/Check.h"
#include "promo/ChartboostManager.h"
#include "promo/CustomCrossPromotionalReferenceContainer.h"

PR_DESCRIBE(ShowNativeChartboost) {
    type.Property("customPrmotionalListNo", &ShowNativeChartboost::customPrmotionalListNo,
                  {"ListNo1", "ListNo2"});
    type.Property("listNoToGo", &ShowNativeChartboost::ListNoToGo);
}

void ShowNativeChartboost::OnEnable() {
    if (customPrmotionalListNo == CustomPrmotionalListNo::ListNo1) listNoToGo = 0;
    if (customPrmotionalListNo == CustomPrmotionalListNo::ListNo2) listNoToGo = 1;
    CustomCrossPromotionalReferenceContainer* container =
        CustomCrossPromotionalReferenceContainer::Instance();
    PR_REQUIRE(container, "house panel: no cross-promotion container in the scene");
    const auto& panels = container->chartboostManagersArray;
    // The index is tested before use: with one panel in the array, ListNo2 gives 1, 1 < 1 fails,
    // and the null result is reported below as list 2.
    ChartboostManager* panel = listNoToGo < static_cast<int32_t>(panels.size())
                                   ? panels[static_cast<size_t>(listNoToGo)].Get()
                                   : nullptr;
    PR_REQUIRE(panel, "house panel: the container has no house panel for list ", listNoToGo + 1);
    panel->showchartBoost();
}
