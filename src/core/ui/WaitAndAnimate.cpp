#include "core/ui/WaitAndAnimate.h"

#include "platform/anim/Animator.h"
#include "platform/log/Check.h"

PR_DESCRIBE(WaitAndAnimate) {
    type.Operation("Animate", &WaitAndAnimate::Animate);
    type.Property("waitTime", &WaitAndAnimate::waitTime);
    type.Property("repeateTime", &WaitAndAnimate::repeateTime);
}

void WaitAndAnimate::Start() {
    // A repeat of 0 or less would fire every frame (or never end a frame): it is a setup error.
    PR_REQUIRE(repeateTime > 0, "WaitAndAnimate on '", gameObject->GetName(), "' repeats every ", repeateTime,
               " s; it needs a time above 0");
    InvokeRepeating("Animate", waitTime, repeateTime);
}

void WaitAndAnimate::Animate() {
    Animator* animator = _animator.Get();
    if (!animator || !animator->gameObject->ActiveInHierarchy()) return;
    animator->SetTrigger("Animate");
}
