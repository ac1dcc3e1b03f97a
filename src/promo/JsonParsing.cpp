/*
 * Holds one list's links, texts and icon sprites, filled by three independent download routines,
 * for the promotion panels to copy. Each routine writes its results as they arrive, so a reader
 * may find links without icons or icons without names and has to copy again later. A failed
 * download leaves the affected fields as they were, which keeps the scene's links usable. Apart
 * from this, showIcons starts a timed rotation over the same images, where each step schedules the
 * next by name.
 */
#include "promo/JsonParsing.h"

#include "platform/app/OpenUrl.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "promo/PromoDocuments.h"

PR_DESCRIBE(JsonParsing) {
    type.Operation("DownloadImagesHandler", &JsonParsing::DownloadImagesHandler);
    type.Operation("showIcons", &JsonParsing::showIcons);
    type.Operation("HideIcons", &JsonParsing::HideIcons);
    type.Operation("ShowGame", &JsonParsing::ShowGame);
    // ChangeGame composes these five names for Invoke, so a renamed operation must be renamed
    // there too.
    type.Operation("ChangeGame1", &JsonParsing::ChangeGame1);
    type.Operation("ChangeGame2", &JsonParsing::ChangeGame2);
    type.Operation("ChangeGame3", &JsonParsing::ChangeGame3);
    type.Operation("ChangeGame4", &JsonParsing::ChangeGame4);
    type.Operation("ChangeGame5", &JsonParsing::ChangeGame5);
    type.Property("customPrmotionalListNo", &JsonParsing::customPrmotionalListNo, {"ListNo1", "ListNo2"});
    type.Property("Game1UrlWithoutInternet", &JsonParsing::Game1UrlWithoutInternet);
    type.Property("Game2UrlWithoutInternet", &JsonParsing::Game2UrlWithoutInternet);
    type.Property("Game3UrlWithoutInternet", &JsonParsing::Game3UrlWithoutInternet);
    type.Property("Game4UrlWithoutInternet", &JsonParsing::Game4UrlWithoutInternet);
    type.Property("Game5UrlWithoutInternet", &JsonParsing::Game5UrlWithoutInternet);
    type.Property("GenaricURL", &JsonParsing::GenaricUrl);
}

JsonParsing::JsonParsing()
    : documentLimits(PromoDocuments::DocumentLimits()), iconLimits(PromoDocuments::PictureLimits()) {}

const std::string& JsonParsing::Link(int slot) const {
    // Static, so that the reference returned for an unknown slot stays valid after the call.
    static const std::string none;
    switch (slot) {
    case 1:
        return Game1UrlWithoutInternet;
    case 2:
        return Game2UrlWithoutInternet;
    case 3:
        return Game3UrlWithoutInternet;
    case 4:
        return Game4UrlWithoutInternet;
    case 5:
        return Game5UrlWithoutInternet;
    default:
        return none;
    }
}

// Shares the slot switch with the const overload. Casting const away is sound for slots 1 to 5,
// which are plain fields of this non-const object. Any other slot yields the shared constant
// string, so callers must not write through it; ReadLinks writes slots 1 to 4 only.
std::string& JsonParsing::Link(int slot) {
    return const_cast<std::string&>(static_cast<const JsonParsing&>(*this).Link(slot));
}

// Takes an index from 0, while Link takes a slot from 1. An index out of range, a missing image
// and an image without a sprite all count as no icon.
bool JsonParsing::HasIcon(int index) const {
    if (index < 0 || index >= static_cast<int>(GameImageArray.size())) return false;
    const Image* image = GameImageArray[static_cast<size_t>(index)].Get();
    return image && image->sprite;
}

void JsonParsing::Start() {
    // Side by side: none waits for another.
    StartRoutine(ReadLinks());
    StartRoutine(ReadNamesAndDescriptions());
    // The id is kept so that DownloadImagesHandler can stop this routine before it starts another.
    iconRoutine = StartRoutine(DownloadImages());
}

// The walk starts again from the first address; sprites already set stay until their new picture
// arrives.
void JsonParsing::DownloadImagesHandler() {
    // One icon routine at a time, so the icons still come one after another.
    StopRoutine(iconRoutine);
    iconRoutine = StartRoutine(DownloadImages());
}

Routine JsonParsing::ReadLinks() {
    if (!Network::IsReachable()) {
        co_await NextFrame();
        co_return;
    }
    WebRequest request = WebRequest::Get(ServerUrlForLinks, documentLimits);
    co_await request.Send();
    if (request.Result() != WebResult::Success) {
        Log::Plain("promotion links: ", request.Error());
        co_return;
    }
    // The links are replaced only after the whole document has been read, so a failed request or
    // an unreadable document leaves all of them untouched.
    std::optional<Credentials> links = PromoDocuments::ReadLinks(request.Text());
    if (!links) co_return; // the reader has logged why
    // Slots count from 1 and the document's array from 0: slot 3 takes Gameurl[2].
    for (int slot = 1; slot <= 4; ++slot)
        Link(slot) = links->Gameurl[static_cast<size_t>(slot - 1)];
}

Routine JsonParsing::ReadNamesAndDescriptions() {
    if (!Network::IsReachable()) {
        co_await NextFrame();
        co_return;
    }
    WebRequest request = WebRequest::Get(ServerUrlForNameAndDescription, documentLimits);
    co_await request.Send();
    if (request.Result() != WebResult::Success) {
        Log::Plain("promotion names: ", request.Error());
        co_return;
    }
    std::optional<NamesAndDescription> names = PromoDocuments::ReadNames(request.Text());
    if (!names) co_return;
    // Both lists are checked before either is written, so a list that is too short cannot leave
    // new names beside old descriptions.
    PR_REQUIRE_OR(gameNames.size() >= 4 && gameDescriptions.size() >= 4, co_return,
                  "promotion names: the scene gives fewer than 4 name or description slots");
    for (size_t k = 0; k < 4; ++k) {
        gameNames[k] = names->GameName[k];
        gameDescriptions[k] = names->GameDesc[k];
    }
}

Routine JsonParsing::DownloadImages() {
    if (!Network::IsReachable()) {
        Log::Plain("internet is not available for images downloading");
        co_await NextFrame();
        co_return;
    }
    // A copy: a scene change of the list while a request waits does not move the walk.
    const std::vector<std::string> urls = GameImagesURLs;
    // Each request is awaited before the next begins, and a failed one only skips its own slot.
    for (size_t i = 0; i < urls.size(); ++i) {
        WebRequest request = WebRequest::GetTexture(urls[i], iconLimits);
        co_await request.Send();
        if (request.Result() != WebResult::Success) {
            Log::Plain("promotion icon ", i + 1, ": ", request.Error());
            continue; // that image keeps its sprite
        }
        // The addresses and the images are separate scene lists that may differ in length, so the
        // index is checked before use. Messages count icons from 1: index 0 is icon 1.
        Image* image = i < GameImageArray.size() ? GameImageArray[i].Get() : nullptr;
        PR_REQUIRE_OR(image, continue, "promotion icons: the scene has no image for icon ", i + 1);
        // The picture was decoded on the web worker; here it only becomes a texture.
        image->sprite =
            Sprite::FromTexture(request.DownloadedTexture(), "promotion icon " + std::to_string(i + 1));
    }
}

void JsonParsing::showIcons() {
    if (!Network::IsReachable()) return;
    if (GameObject* panel = IconObject.Get()) panel->SetActive(true);
    // A second call starts the rotation over instead of running two side by side.
    CancelInvoke();
    // The rotation begins at slot 1, which also gives GenaricURL its first link for ShowGame.
    ChangeGame1();
}

void JsonParsing::HideIcons() {
    if (GameObject* panel = IconObject.Get()) panel->SetActive(false);
}

void JsonParsing::ShowGame() {
    Log::Plain("GenaricURL", GenaricURL);
    Application::OpenUrl(GenaricURL);
}

// Link and icon change in the same step, so ShowGame opens the game on show. Unlike the small
// native panel, this rotation does not skip a slot without a sprite: each slot takes 4 seconds and
// a full round 5 × 4 = 20.
void JsonParsing::ChangeGame(int slot) {
    Log::Plain("ChangeGame", slot);
    GenaricURL = Link(slot);
    EnableDisableImages(slot - 1);
    // The next slot wraps around: slot 4 gives 4 % 5 + 1 = 5, slot 5 gives 0 + 1 = 1.
    Invoke("ChangeGame" + std::to_string(slot % Slots + 1), SlotSeconds);
}

void JsonParsing::ChangeGame1() {
    ChangeGame(1);
}
void JsonParsing::ChangeGame2() {
    ChangeGame(2);
}
void JsonParsing::ChangeGame3() {
    ChangeGame(3);
}
void JsonParsing::ChangeGame4() {
    ChangeGame(4);
}
void JsonParsing::ChangeGame5() {
    ChangeGame(5);
}

// Leaves at most one image active. The index counts from 0, hence slot - 1 at the call; an index
// that matches no image hides them all.
void JsonParsing::EnableDisableImages(int index) {
    for (size_t i = 0; i < GameImageArray.size(); ++i)
        if (Image* image = GameImageArray[i].Get())
            image->gameObject->SetActive(static_cast<int>(i) == index);
}
