/*
 * Checks how layers are named, combined into masks and used to decide which colliders meet. The
 * first tests query the name table and the default matrix directly. The others drop boxes onto a
 * floor and read the outcome from the height: a box that collides rests at 0.5, one that is
 * filtered out falls through. Layers and ignored pairs are also changed while the objects are
 * already in the world.
 */
#include "platform/log/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsFixture.h"

namespace {

using Layers = PhysicsTest;

TEST(PhysicsLayers, NamesAndNumbersMatchBothWays) {
    struct Case {
        const char* name;
        int layer;
    };
    for (Case c :
         {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2}, Case{"TrafficCar", 8},
          Case{"TrafficCarVolume", 9}, Case{"Respawn", 10}, Case{"Player", 11}}) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
    // A number without a name gives an empty string, whether it is a valid unnamed layer or
    // negative.
    EXPECT_EQ(LayerMask::LayerToName(20), "");
    EXPECT_EQ(LayerMask::LayerToName(-3), "");
}

TEST(PhysicsLayers, UnknownNamesAreLoggedAndLeftOutOfMasks) {
    Log::Capture capture;
    EXPECT_EQ(LayerMask::NameToLayer("Trafic"), -1);
    // The unknown name adds no bit, leaving 256 + 2048 = 2304. It is logged again here, which with
    // the call above makes the two errors counted below.
    EXPECT_EQ(LayerMask::GetMask("TrafficCar", "Trafic", "Player"), (1 << 8) | (1 << 11));
    EXPECT_EQ(capture.Count(Log::Channel::Error, "'Trafic'"), 2);
}

TEST(PhysicsLayers, DefaultMatrixRules) {
    PhysicsLayers::Matrix m = PhysicsLayers::DefaultCollisionMatrix();
    // Row a of the matrix is a bit mask whose bit b says whether the two layers collide; the loop
    // at the end checks that both directions agree.
    auto collide = [&](int a, int b) { return ((m[a] >> b) & 1u) != 0; };
    EXPECT_TRUE(collide(PhysicsLayers::Default, PhysicsLayers::TrafficCar));
    EXPECT_TRUE(collide(PhysicsLayers::Respawn, PhysicsLayers::Default)); // the bike still rides the road
    EXPECT_FALSE(collide(PhysicsLayers::Respawn, PhysicsLayers::TrafficCar));
    EXPECT_TRUE(collide(PhysicsLayers::TrafficCarVolume, PhysicsLayers::TrafficCar));
    EXPECT_FALSE(collide(PhysicsLayers::TrafficCarVolume, PhysicsLayers::Default));
    EXPECT_FALSE(collide(PhysicsLayers::TrafficCarVolume, PhysicsLayers::TrafficCarVolume));
    for (int a = 0; a < PhysicsLayers::Count; ++a)
        for (int b = 0; b < PhysicsLayers::Count; ++b)
            EXPECT_EQ(collide(a, b), collide(b, a));
}

TEST_F(Layers, AnIgnoredPairPassesThroughAndReportsNothing) {
    Physics::IgnoreLayerCollision(12, 13);
    // Asked with the layers swapped, since ignoring a pair must hold in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 12));
    Floor(12);
    Rigidbody* box = BodyBox("box", {0, 1, 0}, 13);
    Step(60);
    // One second of free fall is about 4.9 m, so an unhindered box is well below -2.
    EXPECT_LT(box->Position().y, -2.f);
    EXPECT_EQ(RecorderOf(box).collisionEnters, 0);
}

TEST_F(Layers, UnignoringAPairTakesEffectForObjectsAlreadyInTheWorld) {
    Physics::IgnoreLayerCollision(12, 13);
    Floor(12);
    Rigidbody* box = BodyBox("box", {0, 3, 0}, 13);
    // After five frames the box has dropped only a few centimetres, so the pair is restored while
    // it is still above the floor.
    Step(5);
    Physics::IgnoreLayerCollision(12, 13, false);
    Step(90);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.05f);
}

TEST_F(Layers, ChangingALayerAtRunTimeTakesEffectAtTheNextStep) {
    // The bike's collider sits on a child object, as on the real bike.
    Floor(PhysicsLayers::TrafficCar);
    GameObject* bike = GameObject::Create("bike");
    bike->transform.SetPosition({0, 0.5f, 0});
    auto* body = bike->AddComponent<Rigidbody>();
    GameObject* colliderObject = GameObject::Create("collider", &bike->transform);
    colliderObject->AddComponent<BoxCollider>();
    auto* recorder = colliderObject->AddComponent<ContactRecorder>();
    Step(150); // asleep on the floor by now
    ASSERT_EQ(recorder->collisionEnters, 1);

    // Only the layer changes, on a body at rest, and that alone must end the contact and let the
    // body fall.
    colliderObject->layer = LayerMask::NameToLayer("Respawn");
    Step(30);
    EXPECT_EQ(recorder->collisionExits, 1);
    EXPECT_LT(body->Position().y, 0.f); // passing through

    colliderObject->layer = LayerMask::NameToLayer("Default");
    // By now the body is below the floor's top and falling, so it is lifted clear and its speed
    // reset before it can land again.
    body->transform->SetPosition({0, 2, 0});
    body->SetVelocity({0, 0, 0});
    Step(90);
    EXPECT_EQ(recorder->collisionEnters, 2);
    EXPECT_NEAR(body->Position().y, 0.5f, 0.05f);
}

TEST_F(Layers, EachPartOfABodyIsFilteredByItsOwnLayer) {
    Floor(PhysicsLayers::TrafficCar);
    GameObject* bike = GameObject::Create("bike");
    bike->transform.SetPosition({0, 3, 0});
    auto* body = bike->AddComponent<Rigidbody>();
    // Without this the body could tip over the sunken part, and the height checked below would no
    // longer hold.
    body->constraints = RigidbodyConstraints::FreezeRotation;
    GameObject* low = GameObject::Create("low", &bike->transform); // passes through the traffic layer
    low->layer = PhysicsLayers::Respawn;
    low->AddComponent<BoxCollider>();
    GameObject* high = GameObject::Create("high", &bike->transform);
    high->transform.SetLocalPosition({0, 1.5f, 0});
    high->AddComponent<BoxCollider>();
    Step(120);
    // The high part is centred 1.5 above the body and reaches 0.5 below its centre, so its
    // underside is at body height + 1. Resting at 0 puts the body at -1.
    EXPECT_NEAR(body->Position().y, -1.f, 0.05f); // resting on the high part, the low one sunk in the floor
}

TEST_F(Layers, AnOutOfRangeLayerIsLoggedAndTreatedAsDefault) {
    Log::Capture capture;
    Floor();
    Rigidbody* box = BodyBox("box", {0, 1, 0}, 40);
    Step(60);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.05f);
    // One message over 60 steps: the bad layer is not reported again each step.
    EXPECT_EQ(capture.Count(Log::Channel::Error, "layer 40"), 1);
}

} // namespace
