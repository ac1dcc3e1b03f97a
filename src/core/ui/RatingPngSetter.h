#pragma once
// A star rating that shows between 83% and 100% filled: a new random fill each time it becomes
// enabled.

#include "platform/engine/GameObject.h"

class Image;

class RatingPngSetter : public Component {
    PR_COMPONENT(RatingPngSetter, Component)
public:
    static constexpr float LowestFill = 0.83f;

    Ref<Image> ratingImage;

    void OnEnable() override;
};
