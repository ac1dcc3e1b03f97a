#pragma once
// A label of the results screen that slides into its place on "Animate": it starts `from`
// (canvas units away from where the layout puts it) and eases in over `duration` seconds after
// `delay`, in real time, so that a paused or slowed game does not hold it. It accepts
// "GetNumber" too, and leaves the label alone then.

#include "platform/engine/Engine.h"

class RectTransform;

class LabelSlide : public Component {
    PR_COMPONENT(LabelSlide, Component)
public:
    Vector2 from{-700.f, 0.f};
    float delay = 0;
    float duration = 0.35f;

    void Animate();
    void GetNumber() {}
    bool Sliding() const { return elapsed >= 0; }

    void Awake() override;
    void Update() override;

private:
    Ref<RectTransform> rect;
    Vector2 home{0.f};
    float elapsed = -1; // seconds since Animate; below zero when not sliding
};
