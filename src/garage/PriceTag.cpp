/*
 * Finds the image behind a price label by walking up the hierarchy, and switches label and image
 * together between the price and the owned state.
 */
#include "garage/PriceTag.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace PriceTag {

Image* ImageAbove(const Text* label, const GameObject* owner) {
    if (!label) return nullptr;
    // Stops at `owner` before looking at its components; if `owner` is not an ancestor, the walk
    // goes on to the root.
    for (Transform* up = label->transform->Parent(); up && up->gameObject != owner; up = up->Parent())
        if (Image* image = up->gameObject->GetComponent<Image>()) return image;
    return nullptr;
}

void Show(Text* label, Image* image, bool isOwned, int32_t price, const std::string& owned) {
    if (image) image->SetEnabled(!isOwned);
    if (!label) return;
    const std::string text = isOwned ? owned : std::to_string(price);
    if (label->GetText() != text) label->SetText(text);
}

} // namespace PriceTag
