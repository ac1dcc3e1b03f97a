/*
 * Checks which collision events bodies and static colliders receive and what those events carry.
 * Objects are built with recorders attached, the engine is stepped for a fixed number of frames,
 * and the recorders' counts and first-contact data are then compared with values worked out from
 * the fall. Later tests move, destroy or overlap objects in contact, and the last runs one pile
 * twice and compares the event order and the final heights.
 */
#include "platform/physics/PhysicsFixture.h"

#include <cmath>

namespace {

using Contacts = PhysicsTest;

TEST_F(Contacts, BoxDroppedOnFloorEntersOnceWithUpwardNormalAndImpactSpeed) {
    BoxCollider* floor = Floor();
    auto* floorRecorder = floor->gameObject->AddComponent<ContactRecorder>();
    Rigidbody* box = BodyBox("box", {0, 2.5f, 0}); // bottom 2 m above the floor
    Step(120);

    ContactRecorder& r = RecorderOf(box);
    EXPECT_EQ(r.collisionEnters, 1);
    EXPECT_EQ(r.collisionExits, 0);
    EXPECT_GT(r.collisionStays, 10);
    EXPECT_EQ(r.firstOther, "floor");
    EXPECT_GE(r.firstContactCount, 1);
    EXPECT_GT(r.firstNormal.y, 0.99f); // from the floor toward the box
    // The speed after a free fall of 2 m is sqrt(2 * 9.81 * 2), about 6.26 m/s. The fall takes
    // about 0.64 s, some 38 of the 120 frames, so plenty remain to count stays.
    float impact = std::sqrt(2 * 9.81f * 2);
    EXPECT_NEAR(r.firstRelativeVelocity.y, impact, 0.2f); // floor's velocity minus the box's
    EXPECT_NEAR(r.firstRelativeVelocity.x, 0, 1e-3f);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.05f);

    // The floor hears the same contact from its side.
    EXPECT_EQ(floorRecorder->collisionEnters, 1);
    EXPECT_LT(floorRecorder->firstNormal.y, -0.99f);
    EXPECT_NEAR(floorRecorder->firstRelativeVelocity.y, -impact, 0.2f);
}

TEST_F(Contacts, LiftingTheBoxEndsTheContactAndTheNextLandingEntersAgain) {
    Floor();
    Rigidbody* box = BodyBox("box", {0, 1, 0});
    Step(60);
    ContactRecorder& r = RecorderOf(box);
    ASSERT_EQ(r.collisionEnters, 1);

    box->transform->SetPosition({0, 3, 0});
    Step();
    EXPECT_EQ(r.collisionExits, 1);
    // The lifted box has 2.5 m to fall, about 0.71 s or 43 frames, so 90 frames cover the second
    // landing.
    Step(90);
    EXPECT_EQ(r.collisionEnters, 2);
    EXPECT_EQ(r.collisionExits, 1);
}

TEST_F(Contacts, EachColliderOfACompoundBodyReportsItsOwnContact) {
    Floor();
    GameObject* bike = GameObject::Create("bike");
    bike->transform.SetPosition({0, 1, 0});
    // This object has no collider of its own; what its recorder hears comes from the colliders on
    // its children.
    auto* bikeRecorder = bike->AddComponent<ContactRecorder>();
    bike->AddComponent<Rigidbody>();
    BoxCollider* parts[2];
    ContactRecorder* partRecorders[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* part = GameObject::Create(i == 0 ? "front" : "back", &bike->transform);
        part->transform.SetLocalPosition({0, 0, i == 0 ? 1.f : -1.f});
        parts[i] = part->AddComponent<BoxCollider>();
        partRecorders[i] = part->AddComponent<ContactRecorder>();
        // The index is captured by value because the loop variable is gone by the time the
        // callback runs. The arrays are captured by reference and outlive the stepping below.
        partRecorders[i]->onCollisionEnter = [&, i](const Collision& c) {
            for (const ContactPoint& p : c.contacts) {
                EXPECT_EQ(p.thisCollider, parts[i]);
                // Each part is centred 1 m from the middle and is 1 m long, so its contacts lie
                // between 0.5 and 1.5 m out on its own side; 0.4 leaves some tolerance.
                EXPECT_GT(p.point.z * (i == 0 ? 1.f : -1.f), 0.4f); // under this part, not the other
            }
            EXPECT_EQ(c.rigidbody, nullptr); // the floor is static
        };
    }
    Step(90);
    EXPECT_EQ(partRecorders[0]->collisionEnters, 1);
    EXPECT_EQ(partRecorders[1]->collisionEnters, 1);
    EXPECT_EQ(bikeRecorder->collisionEnters, 2); // the body's object hears both of its colliders
    EXPECT_NEAR(bike->transform.Position().y, 0.5f, 0.05f);
}

TEST_F(Contacts, DestroyingEitherSideMidContactEndsThePairOnce) {
    for (bool destroyFloor : {false, true}) {
        SCOPED_TRACE(destroyFloor ? "floor destroyed" : "box destroyed");
        // The helpers name no engine when they create objects; the test relies on them landing in
        // this newer one, which it steps and destroys from.
        Engine local;
        local.time.fixedDeltaTime = kDt;
        BoxCollider* floor = StaticBox("floor", {0, -0.5f, 0}, {50, 1, 50});
        auto* floorRecorder = floor->gameObject->AddComponent<ContactRecorder>();
        Rigidbody* box = BodyBox("box", {0, 0.5f, 0});
        ContactRecorder& boxRecorder = RecorderOf(box);
        for (int i = 0; i < 200; ++i)
            local.Step(kDt); // long enough for the box to fall asleep
        ASSERT_EQ(boxRecorder.collisionEnters, 1);

        local.Destroy(destroyFloor ? floor->gameObject : box->gameObject);
        local.Step(kDt);
        // The second step gives a repeated exit the chance to show up in the count.
        local.Step(kDt);
        if (destroyFloor) {
            EXPECT_EQ(boxRecorder.collisionExits, 1);
            // Half a second of free fall is about 1.2 m, enough to take the box from 0.5 to below
            // zero if it wakes.
            for (int i = 0; i < 30; ++i)
                local.Step(kDt);
            EXPECT_LT(box->Position().y, 0.f); // woken up: nothing holds it any more
        } else {
            EXPECT_EQ(floorRecorder->collisionExits, 1);
        }
    }
}

TEST_F(Contacts, ADestroyInsideTheCallbackIsSafe) {
    Floor();
    Rigidbody* a = BodyBox("a", {0, 1, 0});
    Rigidbody* b = BodyBox("b", {0.2f, 2.2f, 0}); // lands on a
    // In a callback c.gameObject is the other object. The name check matters because a lands on
    // the floor first, and the floor must stay.
    RecorderOf(a).onCollisionEnter = [&](const Collision& c) {
        if (c.gameObject->GetName() == "b") engine.Destroy(c.gameObject);
    };
    RecorderOf(b).onCollisionEnter = [&](const Collision& c) { engine.DestroyImmediate(c.gameObject); };
    Step(120);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(Contacts, KinematicOrStaticPairsReportNoContact) {
    Floor();
    // The bottom of the box is at -0.1, inside the floor, so the missing event comes from the
    // kinematic body and not from a gap.
    Rigidbody* box = BodyBox("box", {0, 0.4f, 0}); // already overlapping the floor
    box->isKinematic = true;
    Step(10);
    EXPECT_EQ(RecorderOf(box).collisionEnters, 0);
}

// Builds a small pile, steps it and returns the final heights and the order of the events.
std::vector<std::string> RunPile() {
    Engine engine;
    engine.time.fixedDeltaTime = 1.f / 60;
    std::vector<std::string> log;
    GameObject* floor = GameObject::Create("floor");
    floor->transform.SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 5; ++i) {
        GameObject* o = GameObject::Create("box" + std::to_string(i));
        // Unit boxes 1.2 m apart start with gaps of 0.2 m, and the sideways shifts make the pile
        // land unevenly, giving the order of events something to vary in.
        o->transform.SetPosition({0.3f * i, 1.f + 1.2f * i, 0.1f * i});
        o->AddComponent<BoxCollider>();
        auto* r = o->AddComponent<ContactRecorder>();
        r->onCollisionEnter = [&log, o](const Collision& c) {
            log.push_back(o->GetName() + ">" + c.gameObject->GetName());
        };
        boxes.push_back(o->AddComponent<Rigidbody>());
    }
    for (int i = 0; i < 180; ++i)
        engine.Step(1.f / 60);
    for (Rigidbody* b : boxes)
        log.push_back(std::to_string(b->Position().y));
    return log;
}

TEST(ContactOrder, TheSameSceneRunsTheSameTwice) {
    std::vector<std::string> first = RunPile();
    // Five entries are the final heights, so more than eight means at least four contacts were
    // logged; two nearly empty runs would prove little.
    EXPECT_GT(first.size(), 8u);
    EXPECT_EQ(RunPile(), first);
}

} // namespace
