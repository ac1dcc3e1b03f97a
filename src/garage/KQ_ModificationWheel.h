#pragma once
// A wheel button of the customisation panel, one per wheel of the KQ_Wheels catalogue. A
// wheel is bought once per vehicle ("<vehicle>OwnedWheel<position>" = 1) unless the catalogue
// gives it free; buying does not fit it, the next click fits it for free.

#include "platform/engine/GameObject.h"

#include <cstdint>
#include <string>

class Image;
class KQ_ModHandler;
class Text;

class KQ_ModificationWheel : public Component {
    PR_COMPONENT(KQ_ModificationWheel, Component)
public:
    int32_t wheelIndex = 0; // position in KQ_Wheels
    bool unlocked = false;
    Ref<Text> priceLabel;  // the first text among the children, found at start
    Ref<Image> priceImage; // the nearest image above priceLabel, found at start

    // The catalogue entry's price (0 when the catalogue has no such wheel).
    int32_t wheelPrice() const;

    void OnClick();
    void BuyWheel();

    void Start() override;
    void Update() override;

private:
    // The customisation panel above this button (or else the scene's), kept once found.
    KQ_ModHandler* Panel();
    Ref<KQ_ModHandler> panel;
    // Whether the catalogue has this button's wheel (logged once when it has not).
    bool InCatalogue() const;
    std::string OwnershipKey();
    void Refresh();
};
