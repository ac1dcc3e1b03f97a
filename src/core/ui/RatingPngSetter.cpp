/*
 * Overwrites the image's fill on every enable; without an image nothing happens.
 */
#include "core/ui/RatingPngSetter.h"

#include "platform/engine/Random.h"
#include "platform/ui/Image.h"

PR_DESCRIBE(RatingPngSetter) {}

void RatingPngSetter::OnEnable() {
    if (Image* image = ratingImage.Get()) image->fillAmount = Random::Range(LowestFill, 1.f);
}
