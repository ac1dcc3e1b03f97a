#pragma once
// Runs the animation step of every frame (after Update and the delayed operations, before
// LateUpdate): each enabled animator's triggers and IK pass (see Animator.h), then the tweens
// that play.

#include "platform/engine/GameObject.h"
#include "platform/engine/SystemRegistry.h"

#include <vector>

class Animator;
class Tween;

class AnimationSystem : public EngineSystem {
public:
    void Animate() override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(Tween* tween);
    int AnimatorCount() const;
    int PlayingTweenCount() const;

private:
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<Tween>> tweens;
};
