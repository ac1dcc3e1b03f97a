/*
 * Runs the animator's IK pass on a small rider and measures where the limbs end up. In a frame the
 * animator calls the handlers on its object, these set goals and weights, and the limbs are then
 * solved from the current pose. The goals are dropped after the pass, so a handler has to set them
 * anew in the next one. Tests swap the handler's function to change what a pass asks for.
 */
#include "RiderRig.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Math.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr float Millimetre = 1e-3f;

// Stands in for the game's IK handler: counts the passes and runs whatever the test sets.
struct IkHandler : Component {
    int passes = 0;
    std::vector<int> layers;
    std::function<void(Animator&)> onPass;
    void OnAnimatorIK(int layer) override {
        ++passes;
        layers.push_back(layer);
        // A test may leave the function empty; the pass is counted all the same.
        if (onPass) onPass(*GetComponent<Animator>());
    }
};

class IkPass : public ::testing::Test {
protected:
    Engine engine;
    RiderRig rider;
    IkHandler* handler = rider.root->AddComponent<IkHandler>();
    // The index is the value of AvatarIKGoal: left foot, right foot, left hand, right hand. The
    // places below and the names in EndOf keep the same order.
    GameObject* goal[4] = {};

    void SetUp() override {
        // Pedals under the hips and a handlebar in front of the chest.
        const Vector3 places[4] = {
            {-0.12f, 0.35f, 0.15f}, {0.12f, 0.5f, 0.05f}, {-0.25f, 1.3f, 0.35f}, {0.25f, 1.3f, 0.35f}};
        for (int i = 0; i < 4; ++i) {
            goal[i] = GameObject::Create("goal");
            goal[i]->transform.SetPosition(places[i]);
            goal[i]->transform.SetRotation(Math::Euler(0, 20.f * i, 10));
        }
    }
    // Sets all four goals from the goal objects with the given weights.
    void PullAll(float positionWeight, float rotationWeight) {
        // The weights are copied, because the function runs long after PullAll has returned. The
        // goal objects are read anew in the pass, so a test can move them between frames.
        handler->onPass = [=, this](Animator& a) {
            for (int i = 0; i < 4; ++i) {
                auto g = static_cast<AvatarIKGoal>(i);
                a.SetIKPositionWeight(g, positionWeight);
                a.SetIKRotationWeight(g, rotationWeight);
                a.SetIKPosition(g, goal[i]->transform.Position());
                a.SetIKRotation(g, goal[i]->transform.Rotation());
            }
        };
    }
    // Local rotations are enough to compare poses, as the solver is expected to turn bones and not
    // to shift them. The map keeps the order the same from call to call.
    std::vector<Quaternion> Pose() {
        std::vector<Quaternion> out;
        for (auto& [name, b] : rider.bones)
            out.push_back(b->transform.LocalRotation());
        return out;
    }
    static const char* EndOf(int goalIndex) {
        static const char* names[] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
        return names[goalIndex];
    }
};

TEST_F(IkPass, MapsTheRigsBonesByName) {
    EXPECT_TRUE(rider.animator->IsHuman());
    EXPECT_EQ(rider.animator->GetBoneTransform(HumanBodyBones::LeftHand),
              &rider.bones["LeftHand"]->transform);
    EXPECT_EQ(rider.animator->GetBoneTransform(HumanBodyBones::Chest), nullptr); // this rig has none
}

TEST_F(IkPass, RunsOncePerFrameForAnEnabledAnimatorOnly) {
    engine.Step(1.f / 60);
    engine.Step(1.f / 60);
    EXPECT_EQ(handler->passes, 2);
    EXPECT_EQ(handler->layers, (std::vector<int>{0, 0}));
    // Three switches are tried in turn: the animator, the handler and the whole object. Any one of
    // them being off must hold the count at 2.
    rider.animator->SetEnabled(false);
    engine.Step(1.f / 60);
    EXPECT_EQ(handler->passes, 2);
    rider.animator->SetEnabled(true);
    handler->SetEnabled(false); // a disabled handler is not called either
    engine.Step(1.f / 60);
    EXPECT_EQ(handler->passes, 2);
    handler->SetEnabled(true);
    rider.root->SetActive(false);
    engine.Step(1.f / 60);
    EXPECT_EQ(handler->passes, 2);
    rider.root->SetActive(true);
    engine.Step(1.f / 60);
    EXPECT_EQ(handler->passes, 3);
}

TEST_F(IkPass, EachAnimatorCallsOnlyItsOwnObject) {
    // A second rider three metres to the side, in the same engine. A pass sent to the wrong object
    // would leave one of the counts at 0 or 2.
    RiderRig second({3, 0, 0});
    auto* other = second.root->AddComponent<IkHandler>();
    engine.Step(1.f / 60);
    EXPECT_EQ(handler->passes, 1);
    EXPECT_EQ(other->passes, 1);
    EXPECT_EQ(engine.System<AnimationSystem>().AnimatorCount(), 2);
}

TEST_F(IkPass, HandsAndFeetReachTheirGoals) {
    PullAll(1, 1);
    engine.Step(1.f / 60);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(EndOf(i));
        Transform& end = rider.bones[EndOf(i)]->transform;
        EXPECT_LT(glm::length(end.Position() - goal[i]->transform.Position()), Millimetre);
        EXPECT_LT(Math::Angle(end.Rotation(), goal[i]->transform.Rotation()), 0.01f);
    }
}

TEST_F(IkPass, FeetFollowMovingPedalsFrameAfterFrame) {
    PullAll(1, 0);
    // The pedal runs round a circle of radius 0.12, 0.2 radians a frame, which makes nearly three
    // turns in 90 frames. The foot is checked in each frame, so a jump at one point of the circle
    // is not missed.
    for (int frame = 0; frame < 90; ++frame) {
        float a = frame * 0.2f;
        goal[0]->transform.SetPosition({-0.12f, 0.4f + 0.12f * std::sin(a), 0.1f + 0.12f * std::cos(a)});
        engine.Step(1.f / 60);
        ASSERT_LT(glm::length(rider.At("LeftFoot") - goal[0]->transform.Position()), Millimetre) << frame;
    }
    // The knee kept bending forward, as in the rest pose.
    EXPECT_GT(rider.At("LeftLowerLeg").z, rider.At("LeftUpperLeg").z);
}

TEST_F(IkPass, AStraightLegAtRestBendsItsKneeForward) {
    // This takes away the slight forward offset of the knee. Hip, knee and foot are now in line,
    // and the leg itself no longer shows which way to bend.
    rider.bones["RightLowerLeg"]->transform.SetLocalPosition({0, -0.42f, 0});
    rider.root->transform.SetRotation(Math::Euler(0, 90, 0)); // the rider faces +x
    // Taken after the changes above, so that the straight leg and the turned rider become the rest
    // pose.
    rider.animator->CaptureRestPose();
    handler->onPass = [&](Animator& a) {
        a.SetIKPositionWeight(AvatarIKGoal::RightFoot, 1);
        a.SetIKPosition(AvatarIKGoal::RightFoot, rider.At("RightUpperLeg") + Vector3(0, -0.6f, 0));
    };
    engine.Step(1.f / 60);
    // Both leg bones are 0.42 long and the foot is 0.6 below the hip, so the knee stands out by
    // √(0.42² - 0.3²), about 0.29. That leaves room above the 0.2 asked for.
    EXPECT_GT(rider.At("RightLowerLeg").x, rider.At("RightUpperLeg").x + 0.2f);
}

TEST_F(IkPass, WeightZeroLeavesThePoseAsItIs) {
    rider.bones["LeftLowerArm"]->transform.SetLocalRotation(Math::Euler(40, 0, 0)); // some pose of its own
    std::vector<Quaternion> before = Pose();
    PullAll(0, 0);
    for (int i = 0; i < 5; ++i)
        engine.Step(1.f / 60);
    // Compared exactly, without a tolerance: at weight 0 the bones must not be written with even a
    // rounded value, and five frames would let a small drift add up.
    EXPECT_EQ(Pose(), before);
}

TEST_F(IkPass, HalfWeightGoesHalfWay) {
    Vector3 rest = rider.At("RightHand");
    PullAll(0.5f, 0);
    engine.Step(1.f / 60);
    Vector3 halfway = Math::Lerp(rest, goal[3]->transform.Position(), 0.5f);
    EXPECT_LT(glm::length(rider.At("RightHand") - halfway), Millimetre);
    // Starting from the solved pose instead would bring the hand three quarters of the way by now.
    engine.Step(1.f / 60); // from the rest pose again: no creeping toward the goal
    EXPECT_LT(glm::length(rider.At("RightHand") - halfway), Millimetre);
}

TEST_F(IkPass, GoalsLastOnlyForThePassTheyAreSetIn) {
    PullAll(1, 1);
    engine.Step(1.f / 60);
    std::vector<Quaternion> solved = Pose();
    handler->onPass = nullptr; // e.g. the rider crashed: the handler sets nothing
    engine.Step(1.f / 60);
    EXPECT_EQ(rider.animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.f);
    // Without goals the last solved pose stays; the limbs do not snap back to rest.
    EXPECT_EQ(Pose(), solved); // and the limbs are left to whoever moves them now
}

TEST_F(IkPass, ElbowFollowsItsHint) {
    // One metre out from the shoulder, the rider's left being -x. The hint steers the elbow and
    // must not pull the hand off its goal.
    Vector3 out = rider.At("LeftUpperArm") + Vector3(-1, 0, 0);
    handler->onPass = [&](Animator& a) {
        a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        a.SetIKPosition(AvatarIKGoal::LeftHand, goal[2]->transform.Position());
        a.SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 1);
        a.SetIKHintPosition(AvatarIKHint::LeftElbow, out);
    };
    engine.Step(1.f / 60);
    EXPECT_LT(glm::length(rider.At("LeftHand") - goal[2]->transform.Position()), Millimetre);
    EXPECT_LT(rider.At("LeftLowerArm").x, rider.At("LeftUpperArm").x); // the elbow points outward
}

TEST_F(IkPass, HeadTurnsTowardTheLookAtPointWithinItsLimit) {
    Transform& head = rider.bones["Head"]->transform;
    handler->onPass = [&](Animator& a) {
        a.SetLookAtWeight(1);
        // 45 degrees to the side, which the head can reach in full. The point behind it is 180
        // degrees away, so there the turn stops at LookAtLimit.
        a.SetLookAtPosition(head.Position() + Vector3(1, 0, 1));
    };
    engine.Step(1.f / 60);
    EXPECT_LT(glm::length(head.Forward() - glm::normalize(Vector3(1, 0, 1))), 1e-4f);
    handler->onPass = [&](Animator& a) {
        a.SetLookAtWeight(1);
        a.SetLookAtPosition(head.Position() + Vector3(0, 0, -1)); // straight behind
    };
    engine.Step(1.f / 60);
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(head.Forward(), Vector3(0, 0, 1)))), Animator::LookAtLimit,
                0.1f);
}

TEST_F(IkPass, AHandlerThatSwitchesTheAnimatorOffEndsThePass) {
    PullAll(1, 1);
    // A copy, because the function is replaced on the next line. Calling handler->onPass from
    // inside the new one would call itself without end.
    auto setGoals = handler->onPass;
    handler->onPass = [&](Animator& a) {
        setGoals(a);
        // The goals are already set at full weight here, so the pose stays only if the animator
        // looks at its state again after the handler returns.
        a.SetEnabled(false);
    };
    std::vector<Quaternion> before = Pose();
    engine.Step(1.f / 60);
    EXPECT_EQ(Pose(), before);
}

TEST_F(IkPass, FailuresAreReportedOnceAndTheGameGoesOn) {
    struct Faulty : Component {
        void OnAnimatorIK(int) override { throw std::runtime_error("missing reference"); }
    };
    Log::Capture capture;
    // Put on the same object as the working handler, to show that a throw from one does not keep
    // the other from being called.
    rider.root->AddComponent<Faulty>();
    float nan = std::nanf("");
    handler->onPass = [&](Animator& a) {
        a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        a.SetIKPosition(AvatarIKGoal::LeftHand, {nan, 0, 0});
    };
    std::vector<Quaternion> before = Pose();
    engine.Step(1.f / 60);
    engine.Step(1.f / 60);
    EXPECT_EQ(handler->passes, 2); // the faulty one does not stop the others
    // This also proves that no NaN got into the bones, since a NaN is not equal even to itself.
    EXPECT_EQ(Pose(), before);
    // The exception is logged in both frames, the bad goal position in the first one alone.
    EXPECT_EQ(capture.Count(Log::Channel::Error, "missing reference"), 2);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "not a finite"), 1);
}

TEST(IkPassWithoutRig, GoalsOnAnAnimatorWithoutBonesAreReportedOnce) {
    Engine engine;
    Log::Capture capture;
    GameObject* o = GameObject::Create("prop");
    o->AddComponent<Animator>();
    auto* h = o->AddComponent<IkHandler>();
    // A weight is enough to bring the report; no position is needed. The handler goes on being
    // called although there is no limb to solve.
    h->onPass = [](Animator& a) { a.SetIKPositionWeight(AvatarIKGoal::RightFoot, 1); };
    for (int i = 0; i < 3; ++i)
        engine.Step(1.f / 60);
    EXPECT_EQ(h->passes, 3);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "has no RightFoot limb"), 1);
}

} // namespace
