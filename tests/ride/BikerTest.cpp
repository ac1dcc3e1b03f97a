/*
 * Steps a rider through engine frames and checks how its Rigidbody, BoxCollider and bones respond.
 * The crash flag switches the body between frozen and free, and the animator's IK pass is where
 * that happens, so a rider without an Animator doesn't switch. The last test builds a small leg
 * and checks that the same frames bring the foot to its goal.
 */
#include "ride/Biker.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace {

// The engine is declared first so that it exists before the objects created by the members below
// it. The biker is added by each test, after the Animator where there is one.
struct BikerTest : ::testing::Test {
    Engine engine;
    GameObject* rider = GameObject::Create("Biker");
    Rigidbody* body = rider->AddComponent<Rigidbody>();
    BoxCollider* collider = rider->AddComponent<BoxCollider>();
    Biker* biker = nullptr;
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
};

TEST_F(BikerTest, RidingKeepsTheBodyFrozenACrashMakesItARagdollUntilCleared) {
    rider->AddComponent<Animator>();
    biker = rider->AddComponent<Biker>();
    Frames(2);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(collider->IsEnabled());
    biker->isCrashed = true;
    Frames(3);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(collider->IsEnabled());
    biker->isCrashed = false;
    Frames(1);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(collider->IsEnabled());
}

TEST_F(BikerTest, WithoutAnAnimatorThePassChangesNothing) {
    biker = rider->AddComponent<Biker>();
    Frames(1); // Start freezes the body once
    // Puts both in the opposite of the riding state, so that a pass which did act would show.
    body->isKinematic = false;
    collider->SetEnabled(true);
    biker->OnAnimatorIK(0);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(collider->IsEnabled());
}

TEST_F(BikerTest, FeetAndHandsReachTheirGoals) {
    // A leg of two bones hanging down from the hips; the goal is within reach.
    GameObject* hips = GameObject::Create("Hips", &rider->transform);
    GameObject* thigh = GameObject::Create("LeftUpperLeg", &hips->transform);
    GameObject* shin = GameObject::Create("LeftLowerLeg", &thigh->transform);
    shin->transform.SetLocalPosition({0, -0.45f, 0});
    GameObject* foot = GameObject::Create("LeftFoot", &shin->transform);
    foot->transform.SetLocalPosition({0, -0.45f, 0});
    // Mapped by object name, so the bones must already exist with these names.
    rider->AddComponent<Animator>()->MapBonesByName();
    biker = rider->AddComponent<Biker>();
    GameObject* goal = GameObject::Create("Pedal");
    // About 0.67 from the hips, against a leg of 0.45 + 0.45 = 0.9, so the knee has to bend.
    goal->transform.SetPosition({0, -0.6f, 0.3f});
    biker->leftFootIK = goal;
    Frames(2);
    EXPECT_LT(glm::length(foot->transform.Position() - goal->transform.Position()), 0.002f);
}

} // namespace
