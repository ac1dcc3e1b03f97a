/*
 * Checks the animator's named parameters on an object that has nothing else to react to them.
 * Values are set and read back by name, directly or through operations called by name, and a
 * listener hears of the changes. A trigger differs from the other kinds in that reading it with
 * ConsumeTrigger also clears it.
 */
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace {

class AnimatorParameters : public ::testing::Test {
protected:
    // Declared before the animator, so that an engine exists by the time the object is created.
    Engine engine;
    Animator* animator = GameObject::Create("rider")->AddComponent<Animator>();
};

TEST_F(AnimatorParameters, TriggersStaySetUntilTakenOrReset) {
    EXPECT_FALSE(animator->IsTriggerSet("Animate"));
    animator->SetTrigger("Animate");
    engine.Step(1.f / 60);
    EXPECT_TRUE(animator->IsTriggerSet("Animate")); // nothing on the object plays on it
    EXPECT_TRUE(animator->ConsumeTrigger("Animate"));
    EXPECT_FALSE(animator->ConsumeTrigger("Animate"));
    animator->SetTrigger("Fade");
    animator->ResetTrigger("Fade");
    EXPECT_FALSE(animator->IsTriggerSet("Fade"));
}

TEST_F(AnimatorParameters, ValuesReadBackAndUnknownNamesReadAsNothing) {
    animator->SetBool("Dead", true);
    animator->SetFloat("Speed", 2.5f);
    animator->SetInteger("Lane", -2);
    EXPECT_TRUE(animator->GetBool("Dead"));
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("Lane"), -2);
    EXPECT_FALSE(animator->GetBool("Alive"));
    // A name is tied to its kind: "Dead" holds a true bool, yet as a float it reads 0.
    EXPECT_EQ(animator->GetFloat("Dead"), 0.f);
    animator->SetBool("Dead", false);
    EXPECT_FALSE(animator->GetBool("Dead"));
}

TEST_F(AnimatorParameters, ChangesAreAnnouncedOnce) {
    std::vector<std::string> heard;
    animator->parameterChanged.Add([&](const std::string& name) { heard.push_back(name); });
    animator->SetBool("Dead", true);
    animator->SetBool("Dead", true); // no change
    animator->SetTrigger("Fade");
    // The first 0 is announced although an unknown name would read as 0 too, since it creates the
    // parameter.
    animator->SetInteger("Lane", 0);
    animator->SetInteger("Lane", 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"Dead", "Fade", "Lane"}));
}

TEST_F(AnimatorParameters, ByNameOperationsAndRebind) {
    Value name[] = {std::string("Animate")};
    EXPECT_TRUE(animator->CallOperation("SetTrigger", name));
    Value dead[] = {std::string("Dead"), true};
    EXPECT_TRUE(animator->CallOperation("SetBool", dead));
    EXPECT_TRUE(animator->IsTriggerSet("Animate"));
    EXPECT_TRUE(animator->GetBool("Dead"));
    animator->Rebind();
    EXPECT_FALSE(animator->IsTriggerSet("Animate"));
    EXPECT_FALSE(animator->GetBool("Dead"));
}

} // namespace
