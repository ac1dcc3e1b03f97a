#pragma once
// What the two native promotion panels share: the list they show, the copy of that list's
// catalogue (store links and icons) taken from its downloader through the cross-promotion
// container, and opening a slot's store link. Neither panel downloads anything; each copies
// again while icons are missing. A panel that goes inactive drops every operation it had
// scheduled and hides.

#include "platform/engine/GameObject.h"
#include "promo/CustomPrmotionalListNo.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Image;
class JsonParsing;

class NativePromoPanel : public Component {
    PR_COMPONENT(NativePromoPanel, Component)
public:
    static constexpr int Slots = 5;

    CustomPrmotionalListNo customPrmotionalListNo = CustomPrmotionalListNo::ListNo1;
    std::vector<Ref<Image>> GameImageArray; // one per slot, in slot order
    Ref<GameObject> IconObject;             // the panel's visible part

    int32_t ListNoToGo() const { return listNoToGo; }
    // The copied store link of slot 1 to 5; empty for any other.
    const std::string& Link(int slot) const;
    bool HasIcon(int index) const;

    // Opens the store link of slot id + 1 for id 0 to 3; any other id does nothing.
    void ShowGameWithId(int id);
    virtual void showIcons() = 0;
    virtual void HideIcons() = 0;

    void OnDisable() override;

protected:
    void SelectList();
    // The downloader of the selected list, or none (logged once).
    JsonParsing* Downloader() const;
    // Links and icons from the downloader; false when there is none.
    bool CopyFromDownloader();
    // Whether the downloader's images 0 to 3 all hold a sprite.
    bool AllIconsPresent() const;
    void EnableDisableImages(int index);

private:
    int32_t listNoToGo = 0;
    std::array<std::string, Slots> links;
};
