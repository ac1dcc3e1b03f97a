#pragma once
// The rider figure: while riding, its hands and feet are pulled onto goal objects on the
// handlebar and the pedals by the animator's inverse kinematics; after a crash the same body
// becomes a physics ragdoll.

#include "platform/engine/GameObject.h"

class Animator;

class Biker : public Component {
    PR_COMPONENT(Biker, Component)
public:
    Ref<GameObject> leftHandkIK;
    Ref<GameObject> rightHandkIK;
    Ref<GameObject> leftFootIK;
    Ref<GameObject> rightFootIK;
    Ref<Animator> animator;
    bool isCrashed = false;

    // true: the body parts fall under physics; false: they follow the animation.
    void DisableRagdoll(bool active);

    void Start() override;
    void OnAnimatorIK(int layer) override;
};
