/*
 * Sizes an image once from its parent's height, retrying each frame until an image is found.
 */
#include "core/ui/HeightAndWidthMatcher.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

PR_DESCRIBE(HeightAndWidthMatcher) {
    type.Property("isSetted", &HeightAndWidthMatcher::isSetted);
}

void HeightAndWidthMatcher::Update() {
    if (isSetted) return;
    if (!_image) _image = GetComponent<Image>();
    Image* image = _image.Get();
    if (!image) return;
    image->preserveAspect = true;
    auto* rect = image->GetComponent<RectTransform>();
    Transform* parent = image->transform->Parent();
    auto* parentRect = parent ? parent->gameObject->GetComponent<RectTransform>() : nullptr;
    // Only the width changes: an image of 50 by 60 in a parent 80 high becomes 80 by 60.
    if (rect && parentRect) rect->SetSize(Vector2(parentRect->Size().y, rect->Size().y));
    isSetted = true;
}
