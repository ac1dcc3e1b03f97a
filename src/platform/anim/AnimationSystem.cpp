/*
 * Steps the registered animators and then the tweens once per frame. Both lists hold references
 * that turn empty when their object is gone, so entries are tested before use and swept after the
 * walk. As animators go first, a tween that is added while triggers are delivered advances in the
 * same step.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Engine.h"

#include <algorithm>

void AnimationSystem::Add(Animator* animator) {
    if (std::find(animators.begin(), animators.end(), animator) == animators.end())
        animators.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    std::erase_if(animators, [&](const Ref<Animator>& a) { return !a || a == animator; });
}

void AnimationSystem::Add(Tween* tween) {
    if (std::find(tweens.begin(), tweens.end(), tween) == tweens.end()) tweens.push_back(tween);
}

int AnimationSystem::AnimatorCount() const {
    return static_cast<int>(
        std::count_if(animators.begin(), animators.end(), [](auto& a) { return bool(a); }));
}

int AnimationSystem::PlayingTweenCount() const {
    return static_cast<int>(
        std::count_if(tweens.begin(), tweens.end(), [](const Ref<Tween>& t) { return t && t->IsPlaying(); }));
}

void AnimationSystem::Animate() {
    // Handlers may add animators and start tweens while we walk: go by index over a copy.
    std::vector<Ref<Animator>> walk = animators;
    for (auto& ref : walk) {
        Animator* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->DeliverTriggers();
        // Delivering triggers may destroy the animator or switch it off, so `ref` is tested again
        // before `a` is used.
        if (ref && a->IsActiveAndEnabled()) a->RunIkPass();
    }
    // The size is read anew each round, so a tween added by another's Advance gets its turn in
    // this loop; an iterator could be invalidated by that push_back.
    for (size_t i = 0; i < tweens.size(); ++i) {
        Tween* t = tweens[i].Get();
        if (!t || !t->IsPlaying() || !t->IsActiveAndEnabled()) continue;
        const TimeState& time = t->gameObject->GetEngine().time;
        t->Advance(t->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    std::erase_if(animators, [](const Ref<Animator>& a) { return !a; });
    // A stopped tween has to be added again to advance; one that plays on a disabled component
    // stays listed.
    std::erase_if(tweens, [](const Ref<Tween>& t) { return !t || !t->IsPlaying(); });
}
