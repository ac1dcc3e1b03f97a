#include "platform/physics/PhysicsFixture.h"

namespace {

using Triggers = PhysicsTest;

// A ball without gravity rolling along +x at 5 m/s from x = -5.
Rigidbody* Ball(const std::string& name, float z = 0) {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition({-5, 0, z});
    o->AddComponent<SphereCollider>()->radius = 0.5f;
    o->AddComponent<ContactRecorder>();
    auto* body = o->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({5, 0, 0});
    return body;
}

// A static 2 × 2 × 2 trigger at the origin (moved along z by `z`).
BoxCollider* Gate(const std::string& name, float z = 0) {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition({0, 0, z});
    auto* gate = o->AddComponent<BoxCollider>();
    gate->size = {2, 2, 2};
    gate->isTrigger = true;
    o->AddComponent<ContactRecorder>();
    return gate;
}

TEST_F(Triggers, BodyPassingThroughGetsOneEnterManyStaysOneExit) {
    BoxCollider* gate = Gate("gate");
    Rigidbody* ball = Ball("ball");
    Step(150);
    for (ContactRecorder* r : {&RecorderOf(gate), &RecorderOf(ball)}) {
        EXPECT_EQ(r->triggerEnters, 1);
        EXPECT_EQ(r->triggerExits, 1);
        EXPECT_GT(r->triggerStays, 20); // about 3 m of overlap at 5 m/s
        EXPECT_EQ(r->collisionEnters, 0);
    }
    EXPECT_EQ(RecorderOf(ball).triggerOthers, std::vector<std::string>{"gate"});
    EXPECT_EQ(RecorderOf(gate).triggerOthers, std::vector<std::string>{"ball"});
    EXPECT_NEAR(ball->Velocity().x, 5, 1e-3f); // a trigger does not push
}

TEST_F(Triggers, TriggerOnABodyChildReportsToItsObjectAndTheBodyButNotToItself) {
    Rigidbody* ball = Ball("rider");
    GameObject* volume = GameObject::Create("pickup volume", ball->transform);
    auto* volumeBox = volume->AddComponent<BoxCollider>();
    volumeBox->size = {3, 3, 3};
    volumeBox->isTrigger = true;
    auto* volumeRecorder = volume->AddComponent<ContactRecorder>();
    // A static trigger beside the ball's path: only the volume reaches it (trigger against trigger).
    BoxCollider* coin = Gate("coin", 1.2f);
    coin->size = {0.5f, 0.5f, 0.5f};
    Step(150);
    // The ball's own sphere sits inside its own volume all along and never counts.
    EXPECT_EQ(volumeRecorder->triggerOthers, std::vector<std::string>{"coin"});
    EXPECT_EQ(RecorderOf(ball).triggerOthers, std::vector<std::string>{"coin"});
    EXPECT_EQ(RecorderOf(coin).triggerOthers, std::vector<std::string>{"pickup volume"});
    EXPECT_EQ(volumeRecorder->triggerExits, 1);
}

TEST_F(Triggers, TwoStaticCollidersNeverReport) {
    BoxCollider* gate = Gate("gate");
    StaticBox("wall", {0.5f, 0, 0}, {1, 1, 1})->gameObject->AddComponent<ContactRecorder>();
    Step(10);
    EXPECT_EQ(RecorderOf(gate).triggerEnters, 0);
}

TEST_F(Triggers, SwitchingTheTriggerOffMidOverlapExitsOnceAndOnAgainEnters) {
    BoxCollider* gate = Gate("gate");
    Rigidbody* ball = Ball("ball");
    ball->SetVelocity({0, 0, 0});
    ball->transform->SetPosition({0, 0, 0});
    Step(3);
    ContactRecorder& r = RecorderOf(ball);
    ASSERT_EQ(r.triggerEnters, 1);
    gate->SetEnabled(false);
    EXPECT_EQ(r.triggerExits, 1); // at once, while the gate still exists
    Step(3);
    EXPECT_EQ(r.triggerExits, 1);
    gate->SetEnabled(true);
    Step();
    EXPECT_EQ(r.triggerEnters, 2);
}

TEST_F(Triggers, TurningASolidFloorIntoATriggerLetsTheBoxFallThrough) {
    BoxCollider* floor = Floor();
    Rigidbody* box = BodyBox("box", {0, 0.5f, 0});
    Step(30);
    ASSERT_EQ(RecorderOf(box).collisionEnters, 1);
    floor->isTrigger = true;
    Step(60);
    EXPECT_LT(box->Position().y, -1.f);
    EXPECT_EQ(RecorderOf(box).collisionExits, 1);
    EXPECT_EQ(RecorderOf(box).triggerEnters, 1);
}

} // namespace
