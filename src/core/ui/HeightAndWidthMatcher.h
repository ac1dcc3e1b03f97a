#pragma once
// Makes an image square to its parent's height, once: every frame until it has done so, it
// takes the image (its own object's when none is set), keeps the picture's aspect and sets the
// image's width to the parent's height. Without an image it keeps looking.

#include "platform/engine/GameObject.h"

class Image;

class HeightAndWidthMatcher : public Component {
    PR_COMPONENT(HeightAndWidthMatcher, Component)
public:
    Ref<Image> _image;
    bool isSetted = false;

    void Update() override;
};
