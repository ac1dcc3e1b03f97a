/*
 * Checks the ray and sphere queries: which colliders they find, in what order, and what a
 * RaycastHit says about them. The tests place unit boxes along the x axis so that expected
 * distances can be worked out as centre minus half width. None of them steps the world, so a query
 * must itself pick up objects just created, moved, resized, reparented or switched off.
 */
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsFixture.h"

#include <cmath>

namespace {

using Rays = PhysicsTest;

TEST_F(Rays, NearestHitOnTheMaskReportsWhatItHit) {
    // The near face is at 3 - 0.5 = 2.5 and the wall's at 6 - 0.5 = 5.5, so without a mask the
    // traffic box hides the wall.
    StaticBox("traffic", {3, 0, 0}, {1, 1, 1}, PhysicsLayers::TrafficCar);
    BoxCollider* wall = StaticBox("wall", {6, 0, 0}, {1, 1, 1});
    RaycastHit hit;

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject->GetName(), "traffic");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    int defaultOnly = LayerMask::GetMask("Default");
    // The distance is still measured in world units: a direction of length 2 must give 5.5, not
    // 2.75.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit, 100, defaultOnly)); // direction need not be unit
    EXPECT_EQ(hit.collider, wall);
    EXPECT_EQ(hit.gameObject, wall->gameObject);
    // With no Rigidbody involved, the hit's transform is the collider's own; where there is one,
    // it is the body's, as the car tests below show.
    EXPECT_EQ(hit.transform, wall->transform);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);

    // The wall's face is at 5.5, beyond the limit of 5, and the mask rules out the nearer traffic
    // box.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 5.f, defaultOnly)); // short of the wall
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
}

TEST_F(Rays, RaysHitTriggersAndSkipIgnoreRaycastUnlessAsked) {
    BoxCollider* volume = StaticBox("volume", {3, 0, 0}, {1, 1, 1});
    volume->isTrigger = true;
    // This box stands in front of the volume, at 1.5 against 3, so the first ray reaches the
    // volume only if the default mask passes over the IgnoreRaycast layer.
    StaticBox("hidden", {1.5f, 0, 0}, {1, 1, 1}, PhysicsLayers::IgnoreRaycast);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, volume);
    EXPECT_TRUE(hit.collider->isTrigger);
    // AllLayers includes that layer, so the nearer hidden box now wins.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject->GetName(), "hidden");
}

TEST_F(Rays, RaycastAllListsEachColliderOnceNearestFirstWithItsBody) {
    GameObject* car = GameObject::Create("car");
    car->transform.SetPosition({5, 0, 0});
    auto* body = car->AddComponent<Rigidbody>();
    body->useGravity = false;
    for (float x : {-1.f, 1.f}) {
        GameObject* part = GameObject::Create(x < 0 ? "rear" : "front", &car->transform);
        // The parts end up at world x = 4 and x = 6, with near faces at 3.5 and 5.5. The wall's
        // face at 9.5 comes last.
        part->transform.SetLocalPosition({x, 0, 0});
        part->AddComponent<BoxCollider>();
    }
    StaticBox("wall", {10, 0, 0}, {1, 1, 1});
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->GetName(), "rear");
    EXPECT_EQ(hits[1].gameObject->GetName(), "front");
    EXPECT_EQ(hits[2].gameObject->GetName(), "wall");
    EXPECT_EQ(hits[0].rigidbody, body);
    // The gameObject names the part that was struck, while the transform belongs to the body that
    // owns it. Code that needs the part itself must go through gameObject or collider.
    EXPECT_EQ(hits[0].transform, &car->transform);
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
}

TEST_F(Rays, AMaskSkipsOnePartOfABodyOnAnotherLayer) {
    GameObject* car = GameObject::Create("car");
    car->transform.SetPosition({5, 0, 0});
    car->AddComponent<Rigidbody>()->useGravity = false;
    GameObject* near = GameObject::Create("near", &car->transform);
    near->transform.SetLocalPosition({-1, 0, 0});
    // The layer is read from the collider's own object, not from the body. Both parts share the
    // car's body, yet only the near one, on Respawn, is filtered out, and the ray carries on to
    // the far one behind it.
    near->layer = PhysicsLayers::Respawn;
    near->AddComponent<BoxCollider>();
    GameObject* far = GameObject::Create("far", &car->transform);
    far->transform.SetLocalPosition({1, 0, 0});
    far->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, 1 << PhysicsLayers::Default));
    EXPECT_EQ(hit.gameObject, far);
}

TEST_F(Rays, ResizingAColliderMovesTheHit) {
    BoxCollider* box = StaticBox("box", {5, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    // The fields are written directly and queried at once, so the change has to be noticed without
    // a step. Half of 4 is 2, which puts the face at 5 - 2 = 3.
    box->size = {4, 4, 4};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
    // The centre is an offset in the box's local space: 5 - 1 - 2 = 2.
    box->center = {-1, 0, 0};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.f, 1e-3f);
    box->transform->SetLocalScale({0.5f, 0.5f, 0.5f}); // 2 wide, centred at x = 4.5
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // The scale applies to the offset as well as to the size: the centre is at 5 - 0.5 = 4.5 and
    // half the width is 1, which gives 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
}

TEST_F(Rays, UnusableRaysAreLoggedAndHitNothing) {
    StaticBox("box", {5, 0, 0}, {2, 2, 2});
    Log::Capture capture;
    RaycastHit hit;
    // A zero vector cannot be normalised, so it gives no direction to cast along.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, std::nanf("")));
    // One line for the zero direction and one for the NaN length.
    EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 2u);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, -1.f)); // nothing to cast, not a fault
}

TEST_F(Rays, OverlapSphereFindsWhatTouchesTheBallOnTheMask) {
    StaticBox("box", {2, 0, 0}, {1, 1, 1});                                   // 1.5 away
    StaticBox("far box", {4, 0, 0}, {1, 1, 1});                               // 3.5 away
    StaticBox("traffic", {0, 1.5f, 0}, {1, 1, 1}, PhysicsLayers::TrafficCar); // 1 away
    GameObject* pole = GameObject::Create("pole");
    pole->transform.SetPosition({0, 0, 3});
    auto* capsule = pole->AddComponent<CapsuleCollider>();
    capsule->direction = 0; // along x, its side 2.5 from the centre
    capsule->radius = 0.5f;

    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->gameObject->GetName());
        return out;
    };
    // The vectors are compared in order as well as in content; the expected names follow the order
    // in which the objects were created.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.6f)), (std::vector<std::string>{"box", "traffic"}));
    // The complement sets every layer bit except TrafficCar's.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.6f, ~(1 << PhysicsLayers::TrafficCar))),
              (std::vector<std::string>{"box"}));
    // A radius of 2.6 now reaches the pole's side at 3 - 0.5 = 2.5, but not the far box at 3.5.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.6f)),
              (std::vector<std::string>{"box", "traffic", "pole"}));
}

TEST_F(Rays, CollidersFollowParentingAndMovesWithinTheirBody) {
    GameObject* car = GameObject::Create("car");
    car->transform.SetPosition({10, 0, 0});
    auto* body = car->AddComponent<Rigidbody>();
    body->useGravity = false;
    BoxCollider* bumper = StaticBox("bumper", {5, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);

    bumper->transform->SetParent(&car->transform); // now a part of the car
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, bumper);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.transform, &car->transform);

    bumper->transform->SetLocalPosition({-3, 0, 0}); // moved within the car, the car stays
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // The car at 10, the offset of -3 and half the unit box give 10 - 3 - 0.5 = 6.5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    // Moving a child collider must not be taken for a teleport of the body that owns it.
    EXPECT_NEAR(body->Position().x, 10.f, 1e-6f);

    bumper->transform->SetParent(nullptr); // static again
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
}

} // namespace
