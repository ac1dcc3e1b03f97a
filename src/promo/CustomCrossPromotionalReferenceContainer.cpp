#include "promo/CustomCrossPromotionalReferenceContainer.h"

#include "platform/log/Check.h"
#include "promo/CustomNativeAdvanceAdAutoLoader.h"
#include "promo/ShowNativeChartboost.h"

PR_DESCRIBE(CustomCrossPromotionalReferenceContainer) {
    type.Operation("ShowCustomNativePanel",
                   &CustomCrossPromotionalReferenceContainer::ShowCustomNativePanelNo);
}

void CustomCrossPromotionalReferenceContainer::ShowCustomNativePanel(CustomPrmotionalListNo list) {
    CustomNativeAdvanceAdAutoLoader* panel = customNativeAdvanceAdAutoLoader.Get();
    PR_REQUIRE(panel, "cross-promotion: the container has no advanced panel");
    panel->customPrmotionalListNo = list;
    GameObject* object = panel->gameObject;
    // The house-panel starter sits under the advanced panel, which is hidden until opened:
    // the search takes inactive objects too.
    if (!showNativeChartboostScript)
        showNativeChartboostScript = object->GetComponentInChildren<ShowNativeChartboost>(true);
    // Opening the panel while it shows reopens it, so that it takes the new list.
    if (object->ActiveSelf()) object->SetActive(false);
    if (ShowNativeChartboost* starter = showNativeChartboostScript.Get()) {
        starter->customPrmotionalListNo = list;
        if (starter->gameObject->ActiveSelf() && starter->gameObject != object)
            starter->gameObject->SetActive(false);
        starter->gameObject->SetActive(true);
    }
    object->SetActive(true);
}

void CustomCrossPromotionalReferenceContainer::ShowCustomNativePanelNo(int list) {
    PR_REQUIRE(list == 0 || list == 1, "cross-promotion: there is no promotion list ", list);
    ShowCustomNativePanel(static_cast<CustomPrmotionalListNo>(list));
}
