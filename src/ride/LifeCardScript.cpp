/*
 * Runs a loop between a flag and a delayed call: Update places the cards when life is set, clears
 * it and schedules LifeInvoke, which advances the position and sets the flag again. The first
 * placement therefore uses the starting values of x and z.
 */
#include "ride/LifeCardScript.h"

#include "platform/log/Check.h"

PR_DESCRIBE(LifeCardScript) {
    type.Operation("LifeInvoke", &LifeCardScript::LifeInvoke);
}

namespace {
constexpr float kCardHeight = 1;
constexpr float kSecondsBetweenPlacements = 30;
constexpr int32_t kStepAlongRoad = 2000;
constexpr int32_t kWidestBeforeStep = 5;
} // namespace

void LifeCardScript::Update() {
    if (!life) return;
    life = false;
    GameObject* first = LifeCard1.Get();
    GameObject* second = LifeCard2.Get();
    PR_REQUIRE_OR(first && second, (void)0, "LifeCardScript on '", gameObject->GetName(), "' is missing ",
                  first ? "LifeCard2" : "LifeCard1", ": the other card is still placed");
    float side = static_cast<float>(x), along = static_cast<float>(z);
    if (first) first->transform.SetPosition({side, kCardHeight, along});
    if (second) second->transform.SetPosition({-side, kCardHeight, along});
    Invoke("LifeInvoke", kSecondsBetweenPlacements);
}

void LifeCardScript::LifeInvoke() {
    life = true;
    z += kStepAlongRoad;
    // Tested before the step, so 5 still becomes 6, and 6 stays.
    if (x <= kWidestBeforeStep) ++x;
}
