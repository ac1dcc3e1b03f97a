/*
 * Switches the rider between animated and ragdoll states and places its hands and feet while it
 * rides. Start looks up the animator and puts the body under animation. After that each inverse
 * kinematics pass reads isCrashed and applies the matching state again, so setting the flag is
 * enough to bring on the ragdoll at the next pass.
 */
#include "ride/Biker.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PR_DESCRIBE(Biker) {
    type.Operation("DisableRagdoll", &Biker::DisableRagdoll);
    type.Property("isCrashed", &Biker::isCrashed);
}

void Biker::Start() {
    animator = gameObject->GetComponent<Animator>();
    DisableRagdoll(false);
}

void Biker::DisableRagdoll(bool active) {
    for (Rigidbody* body : gameObject->GetComponentsInChildren<Rigidbody>()) {
        // A kinematic body ignores forces and follows its transform, which lets the animation
        // drive it. Colliders are switched along with the bodies, so the limbs collide only as a
        // ragdoll.
        body->isKinematic = !active;
        if (active)
            body->WakeUp();
        else
            body->Sleep();
    }
    for (Collider* collider : gameObject->GetComponentsInChildren<Collider>())
        collider->SetEnabled(active);
}

void Biker::OnAnimatorIK(int) {
    if (isCrashed) {
        DisableRagdoll(true);
        return;
    }
    Animator* a = animator.Get();
    if (!a) return;
    struct Goal {
        AvatarIKGoal goal;
        GameObject* target;
    };
    // Left hand, left foot, right hand, right foot.
    for (Goal g :
         {Goal{AvatarIKGoal::LeftHand, leftHandkIK.Get()}, Goal{AvatarIKGoal::LeftFoot, leftFootIK.Get()},
          Goal{AvatarIKGoal::RightHand, rightHandkIK.Get()},
          Goal{AvatarIKGoal::RightFoot, rightFootIK.Get()}}) {
        // Weight 1 lets the goal fully override the animated pose of that limb.
        a->SetIKPositionWeight(g.goal, 1);
        a->SetIKRotationWeight(g.goal, 1);
        if (!g.target) continue; // a goal without its object keeps the limb where it is
        a->SetIKPosition(g.goal, g.target->transform.Position());
        a->SetIKRotation(g.goal, g.target->transform.Rotation());
    }
    DisableRagdoll(false);
}
