/*
 * Fills a panel that lists several games at once and keeps refreshing it while icons are still
 * arriving. Enabling it selects the list, copies links, sprites and texts, shows what is there and
 * schedules the first check. Each check copies and shows again, and schedules another until the
 * downloader holds the first four icons.
 */
#include "promo/CustomNativeAdvanceAdAutoLoader.h"

#include "platform/net/Network.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/JsonParsing.h"

PR_DESCRIBE(CustomNativeAdvanceAdAutoLoader) {
    type.Operation("CheckForAllImagesToDownload",
                   &CustomNativeAdvanceAdAutoLoader::CheckForAllImagesToDownload);
}

void CustomNativeAdvanceAdAutoLoader::OnEnable() {
    SelectList();
    CopyWithTexts();
    showIcons();
    Invoke("CheckForAllImagesToDownload", CheckSeconds);
}

void CustomNativeAdvanceAdAutoLoader::showIcons() {
    if (!Network::IsReachable()) return;
    if (GameObject* panel = IconObject.Get()) panel->SetActive(true);
    // Images without a sprite keep their state.
    for (size_t i = 0; i < GameImageArray.size(); ++i)
        if (HasIcon(static_cast<int>(i))) GameImageArray[i]->gameObject->SetActive(true);
}

void CustomNativeAdvanceAdAutoLoader::HideIcons() {
    if (GameObject* panel = IconObject.Get()) panel->SetActive(false);
}

void CustomNativeAdvanceAdAutoLoader::CheckForAllImagesToDownload() {
    // This asks the downloader, not the panel. When it is true, the copy below brings over all
    // four icons, so the checks can stop. Without a downloader it is false and the checks go on.
    const bool all = AllIconsPresent();
    CopyWithTexts();
    showIcons();
    if (!all) Invoke("CheckForAllImagesToDownload", CheckSeconds);
}

void CustomNativeAdvanceAdAutoLoader::CopyWithTexts() {
    if (!CopyFromDownloader()) return;
    // Not null here, since the copy above succeeds only with a downloader. Texts beyond the
    // panel's own name or description slots are ignored.
    const JsonParsing* downloader = Downloader();
    for (size_t k = 0; k < downloader->gameNames.size(); ++k)
        if (k < GameNamesArray.size())
            if (Text* text = GameNamesArray[k].Get()) text->SetText(downloader->gameNames[k]);
    for (size_t k = 0; k < downloader->gameDescriptions.size(); ++k)
        if (k < GameDescriptionArray.size())
            if (Text* text = GameDescriptionArray[k].Get()) text->SetText(downloader->gameDescriptions[k]);
}
