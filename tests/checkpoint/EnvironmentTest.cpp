// The self-propelled bike of the scenery: its crank, level pedals and the feet on them, the push
// that brings it up to speed, and the path pieces it moves on ahead.

#include "checkpoint/EnvGenerate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tests build a bike by hand from plain objects and let EnvGenerate drive it, with no scene
// loaded. The constructor nests anchors under pedals, pedals under the crank and the crank under
// the bike, then hands these parts and the rigidbody to the component. The two foot targets have
// no parent, so they can follow the pedals only if the component moves them. The bike is yawed by
// 90 degrees, which sets its own axes apart from the world's and exposes a turn or push made about
// the wrong ones.
struct SelfRidingBike : ::testing::Test {
    Engine engine;
    GameObject* bike = GameObject::Create("Bike");
    EnvGenerate* ride = nullptr;
    Rigidbody* body = nullptr;
    GameObject *crank = nullptr, *leftPedal = nullptr, *rightPedal = nullptr;
    GameObject *leftAnchor = nullptr, *rightAnchor = nullptr;

    SelfRidingBike() {
        bike->transform.SetRotation(Math::Euler(0, 90, 0));
        body = bike->AddComponent<Rigidbody>();
        body->useGravity = false;
        bike->AddComponent<BoxCollider>();
        crank = GameObject::Create("Pipe", &bike->transform);
        crank->transform.SetLocalPosition({0, 0.33f, 0});
        leftPedal = GameObject::Create("LeftPedal", &crank->transform);
        leftPedal->transform.SetLocalPosition({-0.15f, 0, 0.17f});
        rightPedal = GameObject::Create("RightPedal", &crank->transform);
        rightPedal->transform.SetLocalPosition({0.15f, 0, -0.17f});
        leftAnchor = GameObject::Create("LeftAnchor", &leftPedal->transform);
        leftAnchor->transform.SetLocalPosition({0, 0.03f, 0});
        rightAnchor = GameObject::Create("RightAnchor", &rightPedal->transform);
        rightAnchor->transform.SetLocalPosition({0, 0.03f, 0});
        ride = bike->AddComponent<EnvGenerate>();
        ride->pipe = crank;
        ride->leftPedal = leftPedal;
        ride->rightPedal = rightPedal;
        ride->leftFootIK = GameObject::Create("LeftFootIK");
        ride->rightFootIK = GameObject::Create("RightFootIK");
        ride->leftFootIKPedal = leftAnchor;
        ride->rightFootIKPedal = rightAnchor;
        ride->rb = body;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
};

// How far two rotations are apart, in degrees.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negative stand for the same rotation, hence the absolute value. The cap
    // at 1 keeps a dot product that rounds slightly above it from turning into NaN in acos.
    float d = std::min(1.f, std::abs(glm::dot(a, b)));
    return 2 * std::acos(d) * Math::Rad2Deg;
}

TEST_F(SelfRidingBike, TheCrankTurnsWhileThePedalsStayLevelUnderTheFeet) {
    body->isKinematic = true; // standing, so that only the crank moves
    const Quaternion crankStart = crank->transform.Rotation();
    const Quaternion pedalStart = leftPedal->transform.Rotation();
    Frames(30); // half a second: 225 degrees of crank
    // Multiplying on the right turns the crank about its own x axis. With the bike yawed by 90
    // degrees, the same turn about the world's x axis would give a different rotation.
    Quaternion expected = crankStart * glm::angleAxis(225 * Math::Deg2Rad, Vector3(1, 0, 0));
    EXPECT_LT(AngleBetween(crank->transform.Rotation(), expected), 0.5f);
    EXPECT_LT(AngleBetween(leftPedal->transform.Rotation(), pedalStart), 1e-2f);
    EXPECT_LT(AngleBetween(rightPedal->transform.Rotation(), pedalStart), 1e-2f);
    // The anchors sit 0.03 above pedals that have swung round with the crank, so this holds only
    // if the targets were placed after the crank and pedals moved in the same frame.
    EXPECT_LT(glm::length(ride->leftFootIK->transform.Position() - leftAnchor->transform.Position()), 1e-4f);
    EXPECT_LT(glm::length(ride->rightFootIK->transform.Position() - rightAnchor->transform.Position()),
              1e-4f);
}

TEST_F(SelfRidingBike, ItPushesItselfAlongItsForwardAxisUpTo40) {
    struct Case {
        float speed;
        bool pushed;
    };
    // The limit is exclusive: at 39.5 the bike still gains speed, at exactly 40 it gains none. The
    // case at 45 shows that a faster bike is not slowed down either.
    for (Case c : {Case{0, true}, Case{39.5f, true}, Case{40, false}, Case{45, false}}) {
        SCOPED_TRACE(c.speed);
        const Vector3 forward = bike->transform.Forward();
        body->SetVelocity(forward * c.speed);
        // Six frames are a tenth of a second, so a gain above 0.1 means an average push of more
        // than 1 m/s each second.
        Frames(6);
        const Vector3 v = body->Velocity();
        const float along = glm::dot(v, forward);
        if (c.pushed)
            EXPECT_GT(along, c.speed + 0.1f);
        else
            EXPECT_NEAR(along, c.speed, 1e-3f);
        EXPECT_NEAR(glm::length(v - forward * along), 0, 1e-3f) << "straight ahead only";
    }
}

TEST_F(SelfRidingBike, APathMarkerItMeetsMovesItsPieceOnAlongThePiecesOwnAxis) {
    struct Case {
        const char* tag;
        bool withPiece;
        bool moves;
    };
    for (Case c : {Case{"PathMove", true, true}, Case{"Player", true, false}, Case{"Untagged", true, false},
                   Case{"PathMove", false, false}}) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.withPiece ? "" : " without a piece"));
        GameObject* piece = GameObject::Create("PathPiece");
        piece->transform.SetPositionAndRotation({0, 0, 100}, Math::Euler(0, 90, 0));
        // Without a piece the marker has no parent, and the handler must cope with that and leave
        // the unrelated piece at z 100.
        GameObject* marker = GameObject::Create("Marker", c.withPiece ? &piece->transform : nullptr);
        marker->tag = c.tag;
        auto* box = marker->AddComponent<BoxCollider>();
        box->isTrigger = true;
        ride->OnTriggerEnter(*box);
        Vector3 at = piece->transform.Position();
        // The piece's own -x runs along +z: the move puts it 1280 further along the road.
        EXPECT_NEAR(at.z, c.moves ? 1380 : 100, 1e-2f);
        EXPECT_NEAR(at.x, 0, 1e-2f);
        // The marker is a child of the piece when it has one, so destroying the piece covers both.
        // Otherwise the two are destroyed separately.
        engine.Destroy(c.withPiece ? piece : marker);
        if (!c.withPiece) engine.Destroy(piece);
        Frames(1);
    }
}

} // namespace
