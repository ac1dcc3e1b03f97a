/*
 * Gives the native promotion panels their shared base: it resolves the list to a downloader and
 * copies that downloader's links and sprites into the panel. SelectList has to run before anything
 * that goes through Downloader, because the number it stores is the index into the container's
 * downloaders. The copy is a snapshot, so whatever arrives at the downloader later is seen only
 * after another CopyFromDownloader. Derived panels decide when to copy and what to show.
 */
#include "promo/NativePromoPanel.h"

#include "platform/app/OpenUrl.h"
#include "platform/log/Check.h"
#include "platform/ui/Image.h"
#include "promo/CustomCrossPromotionalReferenceContainer.h"
#include "promo/JsonParsing.h"

PR_DESCRIBE(NativePromoPanel) {
    type.Operation("ShowGameWithId", &NativePromoPanel::ShowGameWithId);
    type.Operation("showIcons", &NativePromoPanel::showIcons);
    type.Operation("HideIcons", &NativePromoPanel::HideIcons);
    type.Property("customPrmotionalListNo", &NativePromoPanel::customPrmotionalListNo,
                  {"ListNo1", "ListNo2"});
    type.Property("listNoToGo", &NativePromoPanel::ListNoToGo);
}

const std::string& NativePromoPanel::Link(int slot) const {
    static const std::string none;
    return slot >= 1 && slot <= Slots ? links[static_cast<size_t>(slot - 1)] : none;
}

bool NativePromoPanel::HasIcon(int index) const {
    if (index < 0 || index >= static_cast<int>(GameImageArray.size())) return false;
    const Image* image = GameImageArray[static_cast<size_t>(index)].Get();
    return image && image->sprite;
}

// The id counts from 0, unlike the slots: 0 to 3 open slots 1 to 4, so id 2 opens slot 3. The link
// is the one from the latest copy.
void NativePromoPanel::ShowGameWithId(int id) {
    if (id < 0 || id > 3) return; // slot 5 is not opened this way
    Application::OpenUrl(links[static_cast<size_t>(id)]);
}

void NativePromoPanel::OnDisable() {
    // A step still pending would otherwise go on changing icons and scheduling further steps on a
    // disabled panel.
    CancelInvoke();
    // This is a virtual call, so each panel hides its own set of objects.
    HideIcons();
}

// A changed customPrmotionalListNo takes effect only here, which the panels call from OnEnable;
// that is why the container closes and reopens the advanced panel to switch lists. Any other value
// keeps the previous number.
void NativePromoPanel::SelectList() {
    if (customPrmotionalListNo == CustomPrmotionalListNo::ListNo1 ||
        customPrmotionalListNo == CustomPrmotionalListNo::ListNo2)
        listNoToGo = static_cast<int32_t>(customPrmotionalListNo);
}

JsonParsing* NativePromoPanel::Downloader() const {
    CustomCrossPromotionalReferenceContainer* container =
        CustomCrossPromotionalReferenceContainer::Instance();
    PR_REQUIRE_OR(container, return nullptr, "promotion panel: no cross-promotion container in the scene");
    const auto& downloaders = container->jsonParsersArray;
    // The range is checked because the array is filled by the scene and may be shorter than the
    // number of lists. An empty entry is treated like a missing one.
    JsonParsing* downloader = listNoToGo >= 0 && listNoToGo < static_cast<int32_t>(downloaders.size())
                                  ? downloaders[static_cast<size_t>(listNoToGo)].Get()
                                  : nullptr;
    PR_REQUIRE_OR(downloader, return nullptr, "promotion panel: the container has no downloader for list ",
                  listNoToGo + 1);
    return downloader;
}

bool NativePromoPanel::CopyFromDownloader() {
    JsonParsing* downloader = Downloader();
    if (!downloader) return false;
    // Links are copied whether or not they are empty, so the panel matches the downloader exactly.
    for (int slot = 1; slot <= Slots; ++slot)
        links[static_cast<size_t>(slot - 1)] = downloader->Link(slot);
    // The walk follows the downloader's images. One without a counterpart in the panel is skipped
    // and the rest still go through; extra panel images keep their sprites.
    for (size_t i = 0; i < downloader->GameImageArray.size(); ++i) {
        const Image* from = downloader->GameImageArray[i].Get();
        Image* to = i < GameImageArray.size() ? GameImageArray[i].Get() : nullptr;
        PR_REQUIRE_OR(to, continue, "promotion panel: no image for slot ", i + 1);
        to->sprite = from ? from->sprite : nullptr; // a missing sprite is copied as missing
    }
    return true;
}

// Looks at the downloader's first four images, not at this panel's copies; a missing fifth icon
// does not make it false.
bool NativePromoPanel::AllIconsPresent() const {
    const JsonParsing* downloader = Downloader();
    if (!downloader) return false;
    for (int i = 0; i < 4; ++i)
        if (!downloader->HasIcon(i)) return false;
    return true;
}

// The index counts from 0, so slot 1 is passed as 0, and every other image is switched off.
void NativePromoPanel::EnableDisableImages(int index) {
    for (size_t i = 0; i < GameImageArray.size(); ++i)
        if (Image* image = GameImageArray[i].Get())
            image->gameObject->SetActive(static_cast<int>(i) == index);
}
