/*
 * Checks how a Rigidbody moves and how its settings act on it: kinematic switching, teleports,
 * constraints, force modes, centre of mass, drag, sleep and disabling. Each test sets up a body,
 * advances the world in fixed steps of kDt, a sixtieth of a second, and compares the motion with
 * simple hand calculations. Several read a value straight after setting it, which also pins down
 * which calls act at once and which need a step.
 */
#include "platform/log/Log.h"
#include "platform/physics/PhysicsFixture.h"

#include <cmath>

namespace {

using Bodies = PhysicsTest;

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Bodies, KinematicSwitchStopsGravityAndSwitchingBackResumesIt) {
    Rigidbody* box = BodyBox("box", {0, 10, 0});
    Step(30);
    // Half a second of gravity gives nearly 5 m/s downward, well past the limit.
    ASSERT_LT(box->Velocity().y, -3.f);
    box->isKinematic = true;
    // The position is sampled one step after the switch, so what is compared is a body already
    // held as kinematic.
    Step();
    float held = box->Position().y;
    Step(30);
    EXPECT_FLOAT_EQ(box->Position().y, held);
    ExpectNear(box->Velocity(), Vector3(0.f), 1e-6f);

    box->isKinematic = false;
    Step(30);
    // Starting again from rest, half a second of free fall covers about 1.2 m. The speed gained
    // before the switch is not restored.
    EXPECT_LT(box->Position().y, held - 1.f);
}

TEST_F(Bodies, SettingTheTransformTeleportsAndKeepsTheVelocity) {
    Rigidbody* box = BodyBox("box", {0, 0, 0});
    box->useGravity = false;
    box->SetVelocity({3, 0, 0});
    Step(10);
    box->transform->SetPosition({100, 5, 0});
    Step();
    // The step after the teleport still carries the body on by one step of its old velocity, 3 *
    // kDt or 0.05 m. The jump of about 100 m must not itself be turned into velocity.
    ExpectNear(box->Position(), {100.f + 3 * kDt, 5, 0}, 1e-3f);
    ExpectNear(box->Velocity(), {3, 0, 0}, 1e-3f);
}

TEST_F(Bodies, AKinematicBodyFollowsItsTransformAndMovePositionGivesItVelocity) {
    Rigidbody* platform = BodyBox("platform", {0, 0, 0});
    platform->isKinematic = true;
    platform->transform->SetPosition({0, 2, 0});
    Step();
    ExpectNear(platform->Position(), {0, 2, 0}, 1e-6f);
    platform->MovePosition({0.1f, 2, 0});
    Step();
    ExpectNear(platform->Position(), {0.1f, 2, 0}, 1e-5f);
    // MovePosition covers the distance during the next step, so the velocity is 0.1 m divided by
    // kDt, about 6 m/s. Bodies touching a moving platform depend on this value.
    EXPECT_NEAR(platform->Velocity().x, 0.1f / kDt, 0.01f);
}

TEST_F(Bodies, FreezingRotationKeepsABoxUprightOnASlope) {
    for (bool freeze : {false, true}) {
        SCOPED_TRACE(freeze ? "frozen" : "free");
        // Each pass has its own engine, so the first ramp and box are absent from the second. This
        // engine has to be stepped directly, since the fixture's Step would not advance it.
        Engine local;
        local.time.fixedDeltaTime = kDt;
        BoxCollider* ramp = StaticBox("ramp", {0, 0, 0}, {20, 1, 20});
        ramp->transform->SetRotation(Math::Euler(0, 0, 30));
        Rigidbody* box = BodyBox("box", {0, 2.5f, 0});
        if (freeze) box->constraints = RigidbodyConstraints::FreezeRotation;
        for (int i = 0; i < 60; ++i)
            local.Step(kDt);
        float tilt = Math::Angle(box->Rotation(), Math::Identity());
        if (freeze)
            EXPECT_LT(tilt, 0.5f);
        else
            EXPECT_GT(tilt, 10.f); // settles flat on the slope
    }
}

TEST_F(Bodies, FrozenPositionAxesDoNotMove) {
    Rigidbody* car = BodyBox("car", {0, 1, 0});
    // Gravity is left on, so the frozen y axis has to hold against it as well as against the
    // velocity set below. Flags combine with |, and x, z and turning about y stay free.
    car->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationZ;
    car->SetVelocity({0, 5, 2}); // the vertical part is dropped
    Step(30);
    EXPECT_NEAR(car->Position().y, 1.f, 1e-4f);
    // 2 m/s for 30 steps of 1/60 s is 1 m.
    EXPECT_NEAR(car->Position().z, 1.f, 0.01f);
}

TEST_F(Bodies, ForceModesChangeTheVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expectedVelocity; // after one step, mass 2, push 10 along x
    };
    // Force is divided by mass and multiplied by time (10 / 2 / 60, about 0.083), Acceleration
    // ignores mass (10 / 60, about 0.167), Impulse ignores time (10 / 2 = 5) and VelocityChange
    // ignores both (10).
    for (Case c : {Case{ForceMode::Force, 10.f / 2 * kDt}, Case{ForceMode::Acceleration, 10.f * kDt},
                   Case{ForceMode::Impulse, 10.f / 2}, Case{ForceMode::VelocityChange, 10.f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* body = BodyBox("body", {0, 0, 0});
        body->useGravity = false;
        body->mass = 2;
        Step(); // joins the world with its settings
        body->AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(body->Velocity().x, c.expectedVelocity, 1e-4f);
        // Each case places its body at the origin, so one left over would collide with the next
        // and spoil its velocity.
        engine.DestroyImmediate(body->gameObject);
    }
}

TEST_F(Bodies, TorqueAndForceAtAPointSpinTheBody) {
    Rigidbody* body = BodyBox("body", {0, 0, 0});
    body->useGravity = false;
    body->angularDrag = 0;
    Step();
    body->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    // No step lies between the call and the check: VelocityChange has to show in the velocity at
    // once.
    EXPECT_NEAR(body->AngularVelocity().y, 2.f, 1e-4f);
    // A push at the right edge along +z turns the body about -y and moves it along +z.
    body->SetAngularVelocity({0, 0, 0});
    // The torque is offset cross force: (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0), hence the negative
    // spin about y.
    body->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->Velocity().z, 1.f, 1e-4f);
    EXPECT_LT(body->AngularVelocity().y, -0.1f);
    // A point's velocity is the body's own plus spin cross offset. With a spin of -w about y, the
    // edge gains 0.5 * w along +z.
    Vector3 edge = body->GetPointVelocity({0.5f, 0, 0});
    EXPECT_GT(edge.z, 1.f); // the pushed edge moves faster than the centre
}

TEST_F(Bodies, CentreOfMassFollowsTheCollidersUntilSet) {
    GameObject* o = GameObject::Create("body");
    o->transform.SetPosition({1, 0, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->center = {0, 1, 0};
    auto* body = o->AddComponent<Rigidbody>();
    body->useGravity = false;
    Step();
    // CenterOfMass is in the body's local space and WorldCenterOfMass adds the object's position,
    // here 1 along x.
    ExpectNear(body->CenterOfMass(), {0, 1, 0}, 1e-5f);
    ExpectNear(body->WorldCenterOfMass(), {1, 1, 0}, 1e-5f);
    // An explicit centre takes over from the one derived from the collider and may lie outside its
    // shape.
    body->SetCenterOfMass({0, -2, 0});
    Step();
    ExpectNear(body->WorldCenterOfMass(), {1, -2, 0}, 1e-5f);
    // The body turns about its centre of mass, which therefore stays put.
    body->SetAngularVelocity({0, 0, 3});
    Step(10);
    ExpectNear(body->WorldCenterOfMass(), {1, -2, 0}, 1e-4f);
    // 3 rad/s for 10 steps is about 0.5 rad, or 28 degrees, so the body has clearly turned while
    // its centre held still.
    EXPECT_GT(Math::Angle(body->Rotation(), Math::Identity()), 10.f);
}

TEST_F(Bodies, DragSlowsAndMaxAngularVelocityCaps) {
    Rigidbody* body = BodyBox("body", {0, 0, 0});
    body->useGravity = false;
    body->drag = 1;
    body->maxAngularVelocity = 2.5f;
    body->SetVelocity({10, 0, 0});
    body->SetAngularVelocity({0, 20, 0});
    Step(60);
    EXPECT_LT(body->Velocity().x, 4.f);
    EXPECT_GT(body->Velocity().x, 3.f); // about 10 / (1 + 1/60)^60
    EXPECT_LE(glm::length(body->AngularVelocity()), 2.5f + 1e-4f);
}

TEST_F(Bodies, SleepHoldsABodyUntilWokenAndRestingBodiesFallAsleep) {
    Floor();
    Rigidbody* resting = BodyBox("resting", {0, 0.5f, 0});
    Rigidbody* hanging = BodyBox("hanging", {5, 5, 0});
    Step();
    // Put to sleep in mid-air, the body has nothing under it, so only the sleep state keeps
    // gravity from moving it.
    hanging->Sleep();
    float held = hanging->Position().y;
    // More than three seconds, long enough for the box on the floor to fall asleep by itself.
    Step(200);
    EXPECT_TRUE(resting->IsSleeping());
    EXPECT_TRUE(hanging->IsSleeping());
    EXPECT_FLOAT_EQ(hanging->Position().y, held);
    hanging->WakeUp();
    Step(30);
    EXPECT_FALSE(hanging->IsSleeping());
    EXPECT_LT(hanging->Position().y, held - 1.f);
}

TEST_F(Bodies, ASwitchedOffBodyLeavesItsCollidersStaticAndKeepsItsVelocity) {
    Rigidbody* body = BodyBox("body", {0, 0, 0});
    body->useGravity = false;
    body->SetVelocity({2, 0, 0});
    Step(5);
    body->SetEnabled(false);
    Vector3 at = body->Position();
    Step(10);
    ExpectNear(body->Position(), at, 1e-6f);
    RaycastHit hit;
    // The ray starts 5 m to the left of the box. It must still hit, because the collider stays in
    // the world, but it reports no body while the Rigidbody is off.
    ASSERT_TRUE(Physics::Raycast(at + Vector3(-5, 0, 0), {1, 0, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    body->SetEnabled(true);
    // The velocity is back as soon as the body is enabled, before any step.
    ExpectNear(body->Velocity(), {2, 0, 0}, 1e-4f);
}

TEST_F(Bodies, BadMassIsLoggedOnceAndTheBodyStillMoves) {
    Log::Capture capture;
    Rigidbody* body = BodyBox("body", {0, 5, 0});
    body->mass = 0;
    Step(10);
    EXPECT_LT(body->Position().y, 5.f);
    // Ten steps run with the bad mass, so a message repeated on each step would fail here.
    EXPECT_EQ(capture.Count(Log::Channel::Error, "mass 0"), 1);
}

} // namespace
