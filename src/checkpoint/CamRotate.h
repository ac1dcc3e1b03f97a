#pragma once
// A camera that orbits its target at 20 degrees per second; dragging with the primary pointer
// button turns the target (a fifth of a degree per pixel), and left alone the target turns
// slowly by itself.

#include "platform/engine/GameObject.h"

class CamRotate : public Component {
    PR_COMPONENT(CamRotate, Component)
public:
    Ref<GameObject> target;

    void Update() override;

private:
    Vector3 prevPos{0.f};
};
