#pragma once
// The house native panel of one promotion list: a picture of one of the maker's other games
// and its store page on request. When it starts it downloads the panel document, which names
// the first game on offer (by application identifier) and both games' store links; when the
// first game is this game itself the second one is offered. Then it downloads that game's
// picture. Showing waits for the picture; nothing is saved.
//
// Buttons: GoToPlayStore, CloseChartBoost.

#include "platform/engine/GameObject.h"
#include "platform/net/WebLimits.h"
#include "promo/CustomPrmotionalListNo.h"

#include <string>

class CustomCrossPromotionalReferenceContainer;
class RawImage;

class ChartboostManager : public Component {
    PR_COMPONENT(ChartboostManager, Component)
public:
    CustomPrmotionalListNo customPrmotionalListNo = CustomPrmotionalListNo::ListNo1;
    Ref<CustomCrossPromotionalReferenceContainer> customCrossPromotionalReferenceContainer;
    std::string serverlink;
    std::string ChartboostImageLink;
    std::string ChartboostSecondImageLink;
    Ref<RawImage> ChartboostImage;
    std::string GameURL;
    Ref<GameObject> ChartboostBg; // the panel as a whole
    bool isImageDownloaded = false;
    bool firstChartboostImageFlag = true;
    WebLimits documentLimits;
    WebLimits pictureLimits;

    ChartboostManager();

    void Start() override;

    void showchartBoost();
    void GoToPlayStore();
    void CloseChartBoost();

private:
    Routine ReadDataFromURL();
    Routine DownloadChartBoostImage();
};
