#pragma once
// The price tag of a customisation button: a label that shows the price, on an image (a coin
// plate) that is hidden once the item is owned, when the label shows a word instead.

#include <cstdint>
#include <string>

class GameObject;
class Image;
class Text;

namespace PriceTag {

// The nearest image above `label`, below `owner` (the button itself never counts: hiding it
// would hide the button); none when there is none.
Image* ImageAbove(const Text* label, const GameObject* owner);
// Shows `owned` (the image hidden) or the price in decimal (the image shown); the text is
// written only when it changes. Either part may be missing.
void Show(Text* label, Image* image, bool isOwned, int32_t price, const std::string& owned);

} // namespace PriceTag
