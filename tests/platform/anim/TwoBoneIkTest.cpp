/*
 * Poses a hip, knee and foot chain under a body that is moved and turned, solves it for a goal and
 * a knee hint, and reads the joints back in world space. Goals are mostly written in the body's
 * own space and converted first, so a solver that confused local and world coordinates would miss
 * them. Solves inside one test follow each other on the same chain, each starting from the pose
 * the last one left. The final test checks the direction-to-direction rotation on its own, without
 * a chain.
 */
#include "platform/anim/TwoBoneIk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float Millimetre = 1e-3f;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A leg hanging from a hip that is itself moved and turned in the world: thigh 0.45, shin 0.4.
class Leg : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the engine exists before the objects
    // below are created and is destroyed after the pointers to them.
    Engine engine;
    GameObject* body = GameObject::Create("body");
    GameObject* thigh = GameObject::Create("thigh", &body->transform);
    GameObject* shin = GameObject::Create("shin", &thigh->transform);
    GameObject* foot = GameObject::Create("foot", &shin->transform);

    void SetUp() override {
        body->transform.SetPosition({2, 1, -3});
        body->transform.SetRotation(Math::Euler(10, 35, -5));
        // The small z offset keeps the knee about 9 mm off the line from hip to foot, so the
        // starting pose already has a bend. It also makes the thigh about 0.4504 long, for a full
        // reach of about 0.8504.
        shin->transform.SetLocalPosition({0, -0.45f, 0.02f});
        foot->transform.SetLocalPosition({0, -0.4f, 0});
    }
    Vector3 Hip() const { return thigh->transform.Position(); }
    Vector3 Knee() const { return shin->transform.Position(); }
    Vector3 Foot() const { return foot->transform.Position(); }
    TwoBoneIk::Result Solve(const Vector3& target, const Vector3& hint) {
        return TwoBoneIk::Solve(thigh->transform, shin->transform, foot->transform, target, hint);
    }
    Vector3 Forward() const { return body->transform.Forward(); }
};

TEST_F(Leg, ReachesReachableGoalsWithinAMillimetre) {
    // The goals include both ends of the range: 0.849 is just short of full reach, and {0.05,
    // -0.08, 0} is about 0.094 from the hip, not far above the 0.0504 left when the shin folds
    // back along the thigh.
    const Vector3 offsets[] = {
        {0, -0.8f, 0.1f}, {0.2f, -0.5f, 0.3f}, {0, -0.1f, 0.3f}, {-0.3f, -0.3f, -0.2f},
        {0, 0.5f, 0.2f},  {0.05f, -0.08f, 0},  {0, -0.849f, 0},  {0.6f, 0, 0},
    };
    for (const Vector3& local : offsets) {
        SCOPED_TRACE(testing::Message() << local.x << "," << local.y << "," << local.z);
        Vector3 target = body->transform.TransformPoint(local);
        // Measured before the solve, so the comparison below shows whether this solve changed a
        // length.
        float thighLength = glm::length(Knee() - Hip()), shinLength = glm::length(Foot() - Knee());
        // The hint is a world position, not a direction: a point in front of the current knee.
        TwoBoneIk::Result r = Solve(target, Knee() + Forward());
        EXPECT_TRUE(r.solved);
        EXPECT_TRUE(r.reached);
        EXPECT_LT(glm::length(Foot() - target), Millimetre);
        // Bones stay their length: only rotations change.
        EXPECT_NEAR(glm::length(Knee() - Hip()), thighLength, 1e-5f);
        EXPECT_NEAR(glm::length(Foot() - Knee()), shinLength, 1e-5f);
    }
}

TEST_F(Leg, StretchesStraightTowardAGoalOutOfReach) {
    // The goal at 0.86 is only a centimetre past full reach, while the one at 1e6 checks that
    // large distances still give finite joints.
    const Vector3 targets[] = {{0, -5, 0}, {3, 3, 3}, {0, -0.86f, 0}, {1e6f, 0, 0}};
    for (const Vector3& local : targets) {
        Vector3 target = body->transform.TransformPoint(local);
        float reach = glm::length(Knee() - Hip()) + glm::length(Foot() - Knee());
        TwoBoneIk::Result r = Solve(target, Knee() + Forward());
        EXPECT_TRUE(r.solved);
        EXPECT_FALSE(r.reached);
        ASSERT_TRUE(Finite(Foot()) && Finite(Knee()));
        // A straight leg puts the foot on the line from hip to goal, at the sum of both bone
        // lengths.
        Vector3 straight = Hip() + glm::normalize(target - Hip()) * reach;
        EXPECT_LT(glm::length(Foot() - straight), Millimetre);
    }
}

TEST_F(Leg, FoldsWithoutNaNWhenTheGoalSitsOnTheHip) {
    // Both goals are nearer than the 0.0504 difference between the bone lengths, so no triangle
    // fits. The solve must still report success with finite joints, but the foot is not required
    // to arrive.
    for (Vector3 target : {Hip(), Hip() + Vector3(0, 0.01f, 0)}) {
        EXPECT_TRUE(Solve(target, Knee() + Forward()).solved);
        EXPECT_TRUE(Finite(Foot()) && Finite(Knee()));
        EXPECT_TRUE(Finite(Foot()));
    }
}

TEST_F(Leg, TheKneeBendsTowardTheHint) {
    Vector3 target = body->transform.TransformPoint({0, -0.6f, 0});
    for (Vector3 side : {Forward(), -Forward(), body->transform.Right()}) {
        Solve(target, Hip() + Vector3(0, -0.3f, 0) + side);
        Vector3 down = glm::normalize(target - Hip());
        Vector3 bend = Knee() - Hip();
        // Taking away the part along the line from hip to goal leaves only the sideways push of
        // the knee. A dot product above 0.9 then means it points within about 26 degrees of the
        // requested side.
        bend -= down * glm::dot(bend, down);
        EXPECT_GT(glm::dot(glm::normalize(bend), side), 0.9f);
        EXPECT_LT(glm::length(Foot() - target), Millimetre);
    }
}

TEST_F(Leg, AHintOnTheLineKeepsTheCurrentBend) {
    Vector3 target = body->transform.TransformPoint({0, -0.6f, 0});
    Vector3 before = Knee() - Hip();
    // The goal used as its own hint lies on the line from the hip, so it names no side to bend to.
    Solve(target, target); // useless hint
    EXPECT_LT(glm::length(Foot() - target), Millimetre);
    Vector3 down = glm::normalize(target - Hip());
    Vector3 was = before - down * glm::dot(before, down),
            now = (Knee() - Hip()) - down * glm::dot(Knee() - Hip(), down);
    // A positive product means the new bend is less than 90 degrees from the old one, so the knee
    // did not flip over.
    EXPECT_GT(glm::dot(was, now), 0);
}

TEST_F(Leg, RefusesWhatItCannotSolveAndMovesNothing) {
    Quaternion thighWas = thigh->transform.LocalRotation();
    float nan = std::nanf("");
    EXPECT_FALSE(Solve({nan, 0, 0}, Knee()).solved);
    // A goal on the hip is accepted with a finite hint, as the folding test shows, so here the
    // refusal comes from the hint.
    EXPECT_FALSE(Solve(Hip(), {0, nan, 0}).solved);
    shin->transform.SetLocalPosition({0, 0, 0}); // a thigh of no length
    EXPECT_FALSE(Solve(Hip() + Vector3(0, -0.3f, 0), Knee()).solved);
    // Compared exactly and after all three refusals, so none of them may have touched the thigh's
    // rotation.
    EXPECT_EQ(thigh->transform.LocalRotation(), thighWas);
}

TEST(FromTo, TurnsOneDirectionOntoAnother) {
    // Besides a plain quarter turn, the pairs cover equal directions, exactly and almost opposite
    // ones, where the cross product is zero or tiny and gives no dependable axis, and vectors that
    // are not of unit length.
    const std::pair<Vector3, Vector3> cases[] = {
        {{1, 0, 0}, {0, 1, 0}},     {{0, 0, 1}, {0, 0, 1}},      {{0, 0, 1}, {0, 0, -1}},
        {{1, 2, 3}, {-3, 0.5f, 2}}, {{1, 0, 0}, {-1, 1e-7f, 0}},
    };
    for (auto& [from, to] : cases) {
        Vector3 turned = TwoBoneIk::FromTo(from, to) * glm::normalize(from);
        EXPECT_LT(glm::length(turned - glm::normalize(to)), 1e-5f);
    }
    // A zero vector has no direction to turn from, so the answer is no rotation rather than NaN.
    EXPECT_EQ(TwoBoneIk::FromTo({0, 0, 0}, {1, 0, 0}), Math::Identity());
}

} // namespace
