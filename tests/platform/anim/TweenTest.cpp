/*
 * Plays short tweens on a label and checks where they start, pass and end. A tween starts from
 * Play, from a message, or from a trigger it takes off the animator on the same object, and from
 * then on the engine's frames move it along. It works relative to the resting position and scale,
 * and has to give exactly these back when it ends or is cut short.
 */
#include "platform/anim/Tween.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace {

class TweenOnPanel : public ::testing::Test {
protected:
    Engine engine;
    GameObject* label = GameObject::Create("label");
    Animator* animator = label->AddComponent<Animator>();
    Tween* tween = label->AddComponent<Tween>();

    // The resting values differ from the usual zero position and unit scale, so a tween that
    // returned to those would be caught. Half a second at 0.05 a frame makes ten frames.
    void SetUp() override {
        label->transform.SetLocalPosition({100, 50, 0});
        label->transform.SetLocalScale({2, 2, 2});
        tween->duration = 0.5f;
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }
};

TEST_F(TweenOnPanel, TheAnimateTriggerPlaysAPulseThatEndsAtRest) {
    int finished = 0;
    tween->finished.Add([&] { ++finished; });
    animator->SetTrigger("Animate");
    // The frame that takes the trigger also moves the tween on. With the four that follow, 0.25 of
    // 0.5 seconds have passed.
    Frames(1);
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_FALSE(animator->IsTriggerSet("Animate")); // taken by the tween
    Frames(4);                                       // half-way: at its biggest
    EXPECT_NEAR(label->transform.LocalScale().x, 2 * tween->popScale, 1e-4f);
    Frames(5);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(label->transform.LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(engine.System<AnimationSystem>().PlayingTweenCount(), 0);
}

TEST_F(TweenOnPanel, SlideInStartsOffItsPlaceAndArrives) {
    tween->kind = Tween::Kind::SlideIn;
    tween->slideFrom = {-300, 0, 0};
    tween->Play();
    // 100 - 300 = -200, set by Play itself before a frame has run, so the piece is not seen at its
    // resting place first.
    EXPECT_EQ(label->transform.LocalPosition(), Vector3(-200, 50, 0));
    Frames(2);
    float x = label->transform.LocalPosition().x;
    EXPECT_GT(x, -200);
    EXPECT_LT(x, 100);
    Frames(8);
    EXPECT_EQ(label->transform.LocalPosition(), Vector3(100, 50, 0));
}

TEST_F(TweenOnPanel, PopInGrowsFromNothingAndOvershootsOnTheWay) {
    tween->kind = Tween::Kind::PopIn;
    tween->Play();
    EXPECT_EQ(label->transform.LocalScale(), Vector3(0, 0, 0));
    float biggest = 0;
    // Looked at frame by frame, since the overshoot is gone again by the end.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        biggest = std::max(biggest, label->transform.LocalScale().x);
    }
    EXPECT_GT(biggest, 2.f);
    EXPECT_EQ(label->transform.LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweenOnPanel, ATriggerAgainMidWayRestartsFromTheSameRestingPlace) {
    tween->kind = Tween::Kind::SlideIn;
    animator->SetTrigger("Animate");
    Frames(3);
    animator->SetTrigger("Animate");
    Frames(1);
    // Restarted and moved on by one frame: 0.05 / 0.5 = 0.1. Had the restart taken the half-way
    // position as the resting place, the label would end short of 100.
    EXPECT_NEAR(tween->Progress(), 0.1f, 1e-5f);
    Frames(20);
    EXPECT_EQ(label->transform.LocalPosition(), Vector3(100, 50, 0));
}

TEST_F(TweenOnPanel, OnlyTheTriggerItWaitsForStartsIt) {
    tween->trigger = "Fade";
    animator->SetTrigger("Animate");
    Frames(1);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_TRUE(animator->IsTriggerSet("Animate"));
    animator->SetTrigger("Fade");
    Frames(1);
    EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(TweenOnPanel, AHiddenPieceIsPutBackAndTakesNoTrigger) {
    tween->Play();
    Frames(3);
    label->SetActive(false);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(label->transform.LocalScale(), Vector3(2, 2, 2));
    label->SetActive(true);
    // The object is active again, so from here it is the disabled tween alone that leaves the
    // trigger untaken.
    tween->SetEnabled(false);
    animator->SetTrigger("Animate");
    Frames(1);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_TRUE(animator->IsTriggerSet("Animate"));
}

TEST_F(TweenOnPanel, RunsInRealTimeWhileTheGameIsPaused) {
    // At a time scale of 0 the tween still finishes, as it counts unscaled time by default.
    // Switched to scaled time it gets no further and keeps playing.
    engine.time.timeScale = 0;
    tween->Play();
    Frames(10);
    EXPECT_FALSE(tween->IsPlaying());
    tween->unscaledTime = false;
    tween->Play();
    Frames(10);
    EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(TweenOnPanel, CustomTweensReportTheirProgress) {
    std::vector<float> seen;
    tween->kind = Tween::Kind::Custom;
    tween->onProgress = [&](float p) { seen.push_back(p); };
    tween->Play();
    Frames(10);
    // One report from Play at progress 0 and one from each of the ten frames, the last of them at
    // exactly 1.
    ASSERT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen.front(), 0.f);
    EXPECT_EQ(seen.back(), 1.f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(label->transform.LocalScale(), Vector3(2, 2, 2)); // the piece itself is not moved
}

TEST_F(TweenOnPanel, TheAnimateMessageStartsItToo) {
    label->BroadcastMessage("Animate");
    // No frame has run, so the message starts the tween at once, without going through a trigger.
    EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(TweenOnPanel, RebindRestartsWhatPlays) {
    tween->Play();
    Frames(4);
    animator->Rebind();
    EXPECT_EQ(tween->Progress(), 0.f);
}

} // namespace
