/*
 * Draws one quad over the whole placement, turning uvRect's origin and size into two opposite
 * texture corners.
 */
#include "platform/ui/RawImage.h"

PR_DESCRIBE(RawImage) {}

void RawImage::Populate(OverlayList& list, const UiPlacement& placement) {
    EmitRect(list, placement, texture ? texture : Texture::White(), placement.min, placement.max,
             {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, DrawColor(color));
}
