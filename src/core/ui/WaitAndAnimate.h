#pragma once
// Fires the animator trigger "Animate" first `waitTime` seconds after it starts and then every
// `repeateTime` seconds for as long as it exists; a firing that falls while the animator's
// object is inactive is skipped.

#include "platform/engine/GameObject.h"

class Animator;

class WaitAndAnimate : public Component {
    PR_COMPONENT(WaitAndAnimate, Component)
public:
    Ref<Animator> _animator;
    float waitTime = 0;
    float repeateTime = 0;

    void Animate();

    void Start() override;
};
