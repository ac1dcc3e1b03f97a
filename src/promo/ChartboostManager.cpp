/*
 * Fetches a panel document, picks one of two games from it and downloads that game's picture, then
 * shows or hides the panel on request. Start launches the document routine, which settles the flag
 * and GameURL before it starts the picture routine, because the flag also chooses the picture's
 * address. isImageDownloaded links that background work to the buttons: until it is set, a request
 * to show starts the picture download instead of opening the panel. A failed step ends its routine
 * and leaves the fields as they were.
 */
#include "promo/ChartboostManager.h"

#include "platform/app/Application.h"
#include "platform/app/OpenUrl.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/RawImage.h"
#include "promo/CustomCrossPromotionalReferenceContainer.h"
#include "promo/PromoDocuments.h"

PR_DESCRIBE(ChartboostManager) {
    type.Operation("showchartBoost", &ChartboostManager::showchartBoost);
    type.Operation("GoToPlayStore", &ChartboostManager::GoToPlayStore);
    type.Operation("CloseChartBoost", &ChartboostManager::CloseChartBoost);
    type.Property("customPrmotionalListNo", &ChartboostManager::customPrmotionalListNo,
                  {"ListNo1", "ListNo2"});
    type.Property("serverlink", &ChartboostManager::serverlink);
    type.Property("GameURL", &ChartboostManager::GameURL);
    type.Property("isImageDownloaded", &ChartboostManager::isImageDownloaded);
    type.Property("firstChartboostImageFlag", &ChartboostManager::firstChartboostImageFlag);
}

ChartboostManager::ChartboostManager()
    : documentLimits(PromoDocuments::DocumentLimits()), pictureLimits(PromoDocuments::PictureLimits()) {}

void ChartboostManager::Start() {
    StartRoutine(ReadDataFromURL());
}

Routine ChartboostManager::ReadDataFromURL() {
    if (!Network::IsReachable()) {
        co_await NextFrame();
        co_return;
    }
    WebRequest request = WebRequest::Get(serverlink, documentLimits);
    co_await request.Send();
    if (request.Result() != WebResult::Success) {
        Log::Plain("house panel: ", request.Error());
        co_return;
    }
    std::optional<ChartBoostCredentials> document = PromoDocuments::ReadPanel(request.Text());
    if (!document) co_return; // the reader has logged why
    // The first game is offered unless it is this game itself.
    firstChartboostImageFlag = document->FirstGameBundleID != Application::Identifier();
    // The flag and the link must come from the same document, so that picture and store page
    // belong to one game. When FirstGameBundleID equals this application's identifier the flag is
    // false, and Gameurl2 goes with ChartboostSecondImageLink.
    GameURL = firstChartboostImageFlag ? document->Gameurl1 : document->Gameurl2;
    StartRoutine(DownloadChartBoostImage());
}

Routine ChartboostManager::DownloadChartBoostImage() {
    if (!Network::IsReachable()) {
        Log::Plain("internet is not available for images downloading");
        co_await NextFrame();
        co_return;
    }
    WebRequest request = WebRequest::GetTexture(
        firstChartboostImageFlag ? ChartboostImageLink : ChartboostSecondImageLink, pictureLimits);
    co_await request.Send();
    if (request.Result() != WebResult::Success) {
        Log::Plain("house panel picture: ", request.Error());
        co_return;
    }
    RawImage* image = ChartboostImage.Get();
    // Ending here leaves isImageDownloaded false, so showchartBoost does not open a panel that has
    // nowhere to draw its picture.
    if (!image) {
        Log::Error("house panel: the scene gives no picture element; the panel stays hidden");
        co_return;
    }
    image->texture = request.DownloadedTexture();
    // Set last, once the texture is in place, because showchartBoost takes it as leave to open the
    // panel.
    isImageDownloaded = true;
}

// The reachability test comes first, so even a picture already downloaded is not shown offline. A
// call that finds no picture only starts the download; the panel opens on a later call.
void ChartboostManager::showchartBoost() {
    if (!Network::IsReachable()) {
        Log::Plain("internet is not available");
        return;
    }
    if (isImageDownloaded) {
        if (GameObject* panel = ChartboostBg.Get()) panel->SetActive(true);
        return;
    }
    StartRoutine(DownloadChartBoostImage());
}

void ChartboostManager::GoToPlayStore() {
    // Closing comes before the link test, so the panel goes away even when there is no page to
    // open.
    CloseChartBoost();
    if (GameURL.empty()) {
        Log::Plain("house panel: no store link yet (the panel document has not arrived)");
        return;
    }
    Application::OpenUrl(GameURL);
}

void ChartboostManager::CloseChartBoost() {
    if (GameObject* panel = ChartboostBg.Get()) panel->SetActive(false);
}
