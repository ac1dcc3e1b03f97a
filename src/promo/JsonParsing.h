#pragma once
// The catalogue of one promotion list: five game slots, each with a store link and an icon,
// slots 1 to 4 also with a name and a description. When it starts it downloads, side by side,
// the links document, the names document and the icons (one icon at a time); nothing is saved,
// every launch downloads again. The scene's links are the offline fallback. It can also show
// the icons itself in a simple panel that changes game every 4 seconds.
//
// Its operations are targets for the scene's buttons: DownloadImagesHandler, showIcons,
// HideIcons, ShowGame.

#include "platform/engine/GameObject.h"
#include "platform/net/WebLimits.h"
#include "promo/CustomPrmotionalListNo.h"

#include <string>
#include <vector>

class Image;

class JsonParsing : public Component {
    PR_COMPONENT(JsonParsing, Component)
public:
    static constexpr int Slots = 5;
    static constexpr float SlotSeconds = 4;

    CustomPrmotionalListNo customPrmotionalListNo = CustomPrmotionalListNo::ListNo1;
    std::string ServerUrlForLinks;
    std::string ServerUrlForNameAndDescription;
    // Slots 1 to 4 are replaced by the links document when it arrives; slot 5 keeps the scene's.
    std::string Game1UrlWithoutInternet;
    std::string Game2UrlWithoutInternet;
    std::string Game3UrlWithoutInternet;
    std::string Game4UrlWithoutInternet;
    std::string Game5UrlWithoutInternet;
    std::vector<std::string> GameImagesURLs;      // in slot order
    std::vector<Ref<Image>> GameImageArray;       // one per icon address, in slot order
    Ref<GameObject> IconObject;                   // the simple panel
    std::vector<std::string> gameNames{4};        // slots 1 to 4
    std::vector<std::string> gameDescriptions{4}; // slots 1 to 4
    WebLimits documentLimits;
    WebLimits iconLimits;

    JsonParsing();

    // The store link of slot 1 to 5; empty for any other slot.
    const std::string& Link(int slot) const;
    std::string& Link(int slot);
    // Whether image `index` holds a sprite.
    bool HasIcon(int index) const;
    const std::string& GenaricUrl() const { return GenaricURL; }

    void Start() override;

    void DownloadImagesHandler();
    void showIcons();
    void HideIcons();
    void ShowGame();
    void ChangeGame1();
    void ChangeGame2();
    void ChangeGame3();
    void ChangeGame4();
    void ChangeGame5();

private:
    Routine ReadLinks();
    Routine ReadNamesAndDescriptions();
    Routine DownloadImages();
    void ChangeGame(int slot);
    void EnableDisableImages(int index);

    std::string GenaricURL;
    RoutineId iconRoutine;
};
