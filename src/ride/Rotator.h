#pragma once
// Turns its object about the vertical axis by `speed` × the curve's value every frame, the
// curve read at the time since the rotator started (a sign that swings, a beacon that sweeps).
// Each frame the object is also set level: only its yaw is kept.

#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Engine.h"

class Rotator : public Component {
    PR_COMPONENT(Rotator, Component)
public:
    AnimationCurve curve;
    float speed = 0;
    float time = 0;

    void Update() override;
};
