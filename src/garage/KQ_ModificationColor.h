#pragma once
// A paint button of the customisation panel, one per colour. A colour is bought once per
// vehicle ("<vehicle>OwnedColor<colour name>" = 1); buying does not paint, the next click
// paints for free. A colour priced 0 or less is owned at once.

#include "platform/engine/GameObject.h"

#include <cstdint>
#include <string>

class Image;
class KQ_ModHandler;
class Text;

enum class pickedColor { Orange, Red, Green, Blue, Yellow, Black, White, Cyan, Magenta, Pink };

class KQ_ModificationColor : public Component {
    PR_COMPONENT(KQ_ModificationColor, Component)
public:
    static constexpr int32_t ColourCount = 10;
    // The paint of each colour; none (logged once) outside the list.
    static const Vector4* ColourOf(pickedColor colour);
    // "Orange", "Red"…: the colour's part of its ownership key; empty outside the list.
    static std::string NameOf(pickedColor colour);

    pickedColor _pickedColor = pickedColor::Orange;
    int32_t colorPrice = 0;
    bool unlocked = false;
    Ref<Text> priceLabel;  // the first text among the children, found at start
    Ref<Image> priceImage; // the nearest image above priceLabel, found at start

    void OnClick();
    void BuyColor();

    void Start() override;
    void Update() override;

private:
    // The customisation panel above this button (or else the scene's), kept once found.
    KQ_ModHandler* Panel();
    Ref<KQ_ModHandler> panel;
    // The ownership key for the vehicle on display; empty when none is shown.
    std::string OwnershipKey();
    void Refresh();
};
