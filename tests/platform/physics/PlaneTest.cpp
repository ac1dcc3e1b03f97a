/*
 * Checks PlaneCollider in two settings. As static ground it must carry a fast frictionless body
 * for a simulated minute and still answer rays and sphere overlaps far from its origin. On an
 * object that also has a Rigidbody it is reported and left out. Ground builds the plane and Glider
 * the moving capsule, whose ContactRecorder shows whether contact was ever lost.
 */
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PlaneCollider.h"

#include <algorithm>

namespace {

using Plane = PhysicsTest;

PlaneCollider* Ground(const Vector3& at = Vector3(0.f)) {
    GameObject* o = GameObject::Create("ground");
    o->transform.SetPosition(at);
    return o->AddComponent<PlaneCollider>();
}

// A frictionless capsule lying along z, resting on the ground, the way a bike's body glides.
Rigidbody* Glider(const Vector3& at, float speed) {
    GameObject* o = GameObject::Create("glider");
    o->transform.SetPosition(at);
    auto* hull = o->AddComponent<CapsuleCollider>();
    hull->direction = 2;
    hull->radius = 0.3f;
    hull->height = 1.8f;
    // The centre is raised by the radius, so the underside of the capsule is level with the
    // object's origin and a glider placed at y = 0 starts out just touching the ground.
    hull->center = {0, 0.3f, 0};
    hull->material.friction = 0;
    o->AddComponent<ContactRecorder>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = 90;
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    rb->SetVelocity({0, 0, speed});
    return rb;
}

TEST_F(Plane, AFastGliderStaysOnItForKilometresAndRaysFindItFarAway) {
    Ground();
    Rigidbody* glider = Glider({1.7f, 0, 0}, 33);
    float highest = 0;
    for (int i = 0; i < 60 * 60; ++i) { // a minute: two kilometres
        Step();
        highest = std::max(highest, glider->Position().y);
    }
    // 33 m/s for 60 s is 1980 m, so the limit leaves 80 m for losses.
    EXPECT_GT(glider->Position().z, 1900.f);
    EXPECT_LT(highest, 0.02f); // never thrown up
    EXPECT_EQ(RecorderOf(glider).collisionEnters, 1);
    EXPECT_EQ(RecorderOf(glider).collisionExits, 0);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5000, 3, -7000}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    EXPECT_EQ(Physics::OverlapSphere({-300, 0.5f, 40}, 1).size(), 1u);
}

TEST_F(Plane, OnABodyItIsLeftOutWithOneLine) {
    Ground({0, -5, 0});
    GameObject* o = GameObject::Create("flying floor");
    o->transform.SetPosition({0, 2, 0});
    o->AddComponent<PlaneCollider>();
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    // The history is cleared after the components are added, so the expected error has to come
    // from stepping.
    Log::ClearHistory();
    Step(120);
    EXPECT_TRUE(Log::HistoryContains(Log::Channel::Error, "plane collider on 'flying floor'"));
    // The ground at y = -5 plus half the unit box gives a resting height of -4.5.
    EXPECT_NEAR(rb->Position().y, -4.5f, 0.15f); // the box still lands on the ground
}

} // namespace
