// Crashes: which hits count, lives and hearts, the rider thrown off and put back, the respawn
// blink, the end of the ride and bomb-mode damage.

#include "ride/FeedbackRide.h"

#include "content/prefabs/Bike.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/WheelCollider.h"
#include "ride/Biker.h"

#include <cmath>

namespace {

// Drives a crash through the real bike's handler and reads back lives, hearts, layers and event
// counts. Ride starts a ride with the bike made kinematic, and Hit then builds a two-point
// collision and passes it straight to OnCollisionEnter, so a test picks speed and normals without
// moving anything. One test lets the physics step produce the contact instead. The crashed,
// respawned and died counters are fed by the handler's events and run on through a test, so
// repeated hits are judged against an earlier reading. Ride has to come before Hit, because it
// creates the default car.
struct Crash : FeedbackRide {
    GameObject* car = nullptr;
    int crashed = 0, respawned = 0, died = 0;
    // Declared after the counters its lambdas write to, so it is destroyed before them.
    std::vector<EventConnection> listening;

    Crash() {
        // The real bike, held still in the air (there is no road here).
        catalogue->cars[0].playerCar = Prefabs::Bike({"Bike", Color(0.2f, 0.5f, 0.9f)});
        catalogue->bombedVehicleForBombMode =
            Prefabs::Bike({"Bomber", Color(0.2f, 0.2f, 0.2f), 150, 8, 55, true});
        listening.push_back(
            KQ_PlayerHandler::OnPlayerCrashed.Connect([this](KQ_PlayerHandler*) { ++crashed; }));
        listening.push_back(
            KQ_PlayerHandler::OnPlayerRespawn.Connect([this](KQ_PlayerHandler*) { ++respawned; }));
        listening.push_back(KQ_PlayerHandler::OnPlayerDied.Connect([this](KQ_PlayerHandler*) { ++died; }));
    }
    void Ride(int mode = 0) {
        options.mode = mode;
        StartRide();
        AddFeedback();
        // Set before the countdown runs, or gravity would pull the bike down during those seconds.
        Player()->rigid->isKinematic = true;
        RunCountdown();
        car = Box({6, 0.5f, 0});
    }
    // A contact as physics reports it: the other side's velocity relative to the bike, and the
    // normals of its first and last contact points.
    void Hit(const Vector3& velocity, const Vector3& firstNormal = {-1, 0, 0},
             const Vector3& lastNormal = {-1, 0, 0}, GameObject* other = nullptr) {
        Collision c;
        c.gameObject = other ? other : car;
        c.relativeVelocity = velocity;
        // Normalized here so that a test can write a rounded direction: (-0.98, 0.2, 0) has length
        // 1.0002.
        c.contacts.push_back({{}, glm::normalize(firstNormal)});
        c.contacts.push_back({{}, glm::normalize(lastNormal)});
        Player()->OnCollisionEnter(c);
    }
    static bool Dark(Image* heart, KQ_GamePlayHandler* r) { return heart->sprite == r->heartOff; }
    // Reads the layer of the collider's own object, which is the one that switches between Respawn
    // and Default.
    int BikeLayer() { return Player()->colliderObject->layer; }
};

TEST_F(Crash, TheImpactSeenAlongTheContactNormalsDecidesWhetherAHitCounts) {
    Ride();
    KQ_PlayerHandler* p = Player();
    // The projection of the velocity on the normal is not the whole rule. At 20 m/s against steep
    // it is 17.3, and at 13 m/s against slope about 12.7, both well over 8, yet neither hit
    // counts.
    const Vector3 side{-1, 0, 0}, up{0, 1, 0}, slope{-0.98f, 0.2f, 0}, steep{-0.866f, 0.5f, 0};
    struct Case {
        const char* what;
        Vector3 velocity, first, last;
        bool counts;
    };
    // The minimum collision speed is 8 m/s.
    for (Case c : {Case{"side hit at 10", {10, 0, 0}, side, side, true},
                   Case{"side hit at exactly 8", {8, 0, 0}, side, side, true},
                   Case{"side hit at 7.9", {7.9f, 0, 0}, side, side, false},
                   Case{"landing on a roof at 12", {0, -12, 0}, up, up, true},
                   Case{"one normal up, one to the side", {20, 0, 0}, up, side, false},
                   Case{"both normals at 60 degrees from up", {20, 0, 0}, steep, steep, false},
                   Case{"a slight slope at 15", {15, 0, 0}, slope, slope, true},
                   Case{"a slight slope at 13", {13, 0, 0}, slope, slope, false}}) {
        // Set again for each case, because a counted hit clears the combo and takes a life. With
        // lifeCollider clear, a further hit would cost nothing.
        p->combo = 4;
        p->lives = 3;
        p->lifeCollider = true;
        Hit(c.velocity, c.first, c.last);
        EXPECT_EQ(p->combo, c.counts ? 0 : 4) << c.what;
        EXPECT_EQ(p->lives, c.counts ? 2 : 3) << c.what;
        // Longer than the 0.3 s respawn delay but shorter than the blink after it, so the case
        // after a counted hit strikes a blinking bike and must still be judged the same way.
        Seconds(0.5f); // respawned
    }
}

// The speed of 30 is far over the minimum of 8, so only the barrier's layer can be what spares the
// life. The combo is lost whatever the layer.
TEST_F(Crash, AHardHitOffTheTrafficLayerOnlyEndsTheCombo) {
    Ride();
    KQ_PlayerHandler* p = Player();
    GameObject* barrier = Box({-6, 0.5f, 0}, {0.3f, 0.8f, 100}, PhysicsLayers::Default);
    p->combo = 5;
    Hit({30, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, barrier);
    EXPECT_EQ(p->combo, 0);
    EXPECT_EQ(p->lives, 3);
    EXPECT_TRUE(p->lifeCollider);
    EXPECT_EQ(crashed, 0);
}

TEST_F(Crash, ThreeHitsFromThreeLivesDarkenTwoHeartsThenEndTheRideOnce) {
    Ride();
    KQ_PlayerHandler* p = Player();
    for (int hit = 1; hit <= 2; ++hit) {
        // Each round makes two crashes, so the count is compared with its value at the start of
        // the round: 0 for the first, 2 for the second.
        int crashedBefore = crashed;
        Hit({12, 0, 0});
        EXPECT_EQ(p->lives, 3 - hit);
        EXPECT_EQ(crashed, crashedBefore + 1);
        EXPECT_TRUE(ride->CrachAudioSource->IsPlaying());
        // Hearts go dark from the highest index down. Hit 1 darkens heart 2 and leaves heart 1
        // lit; hit 2 darkens heart 1 and leaves heart 0 lit.
        EXPECT_TRUE(Dark(Heart(3 - hit), ride)) << "hit " << hit;
        EXPECT_FALSE(Dark(Heart(2 - hit), ride)) << "hit " << hit;
        // A second contact before the respawn takes no further life (it crashes the bike again).
        Hit({12, 0, 0});
        EXPECT_EQ(p->lives, 3 - hit);
        EXPECT_EQ(crashed, crashedBefore + 2);
        // Covers the 0.3 s delay and the 2.5 s blink, 2.8 s in all, so the bike is solid again
        // before the next hit.
        Seconds(3);
        // A lower bound, because the second contact crashes the bike again and the number of
        // respawns it leads to is left open.
        EXPECT_GE(respawned, hit);
        EXPECT_EQ(BikeLayer(), PhysicsLayers::Default);
    }
    EXPECT_EQ(died, 0);
    Hit({12, 0, 0});
    EXPECT_EQ(p->lives, 0);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(p->gameOver);
    EXPECT_FALSE(Dark(Heart(0), ride)); // the last life's heart stays lit
    EXPECT_FALSE(Vehicle()->IsEnabled());
    for (WheelCollider* wheel : Vehicle()->Wheels())
        EXPECT_FALSE(wheel->gameObject->ActiveSelf());
    EXPECT_FALSE(p->biker->GetComponent<Animator>()->IsEnabled());
    // After the end nothing a contact does reaches the ride: the results credit once.
    Hit({30, 0, 0});
    Frames(120);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(p->lives, 0);
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalPlayedCount), 1);
}

TEST_F(Crash, ALifeBetweenHitsGivesBackAHeart) {
    Ride();
    KQ_PlayerHandler* p = Player();
    Hit({12, 0, 0});
    // Lets the respawn and the blink finish first, so the bike meets the pickup on its default
    // layer.
    Seconds(3);
    ASSERT_EQ(p->lives, 2);
    Pickup("life", p->transform->Position() + Vector3(0, 0.5f, 0));
    Step();
    EXPECT_EQ(p->lives, 3);
    EXPECT_FALSE(Dark(Heart(2), ride));
}

TEST_F(Crash, TheRiderFallsOffAndTheBikeComesBackTwentyUnitsBehindBlinkingOnTheRespawnLayer) {
    Ride();
    KQ_PlayerHandler* p = Player();
    // Riding along +x, so that "back" is not simply -z.
    p->transform->SetPositionAndRotation({50, 1, 80}, Math::Euler(0, 90, 0));
    GameObject* rider = p->biker.Get();
    Biker* biker = p->_bikerScript.Get();
    ASSERT_TRUE(rider && biker);
    // The seat pose is taken before the crash, since the rider is unparented during it and must
    // return to exactly these local values.
    const Vector3 seat = rider->transform.LocalPosition();
    const Quaternion seatTurn = rider->transform.LocalRotation();
    ASSERT_FALSE(p->meshRenderers.empty());
    MeshRenderer* frame = p->meshRenderers.front().Get();
    std::shared_ptr<Material> solid = frame->GetMaterial();

    Hit({12, 0, 0});
    double crashAt = engine.time.time;
    EXPECT_EQ(BikeLayer(), PhysicsLayers::Respawn);
    EXPECT_EQ(rider->transform.Parent(), nullptr);
    EXPECT_TRUE(biker->isCrashed);
    EXPECT_FALSE(rider->GetComponent<Rigidbody>()->isKinematic); // a ragdoll now
    Frames(17);                                                  // 0.283 s
    EXPECT_EQ(respawned, 0);
    // Brings the total to 19 frames, 0.317 s, so the respawn has to fall between 0.283 s and here,
    // around its 0.3 s delay.
    Frames(2);
    ASSERT_EQ(respawned, 1);
    EXPECT_LT(Math::Distance(p->transform->Position(), Vector3(30, 1, 80)), 1e-3f);
    EXPECT_EQ(rider->transform.Parent(), &p->body->transform);
    EXPECT_EQ(rider->transform.LocalPosition(), seat);
    EXPECT_EQ(rider->transform.LocalRotation(), seatTurn);
    EXPECT_FALSE(biker->isCrashed);
    EXPECT_TRUE(rider->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(p->lifeCollider);

    // See-through and solid by turns every 0.25 s, five times, then back on the default layer.
    double respawnAt = crashAt + 0.3;
    for (int half = 0; half < 10; ++half) {
        // Samples the middle of each quarter second, 0.125 s or 7.5 frames from either switch, so
        // a frame of rounding cannot read the wrong material.
        double middle = respawnAt + half * 0.25 + 0.125;
        // Frames are counted from the clock to an absolute time, so rounding does not add up over
        // the ten halves.
        Frames(static_cast<int>(std::lround((middle - engine.time.time) * 60)));
        bool seeThrough = half % 2 == 0;
        EXPECT_EQ(frame->GetMaterial(), seeThrough ? p->transparentMaterial : solid) << "half " << half;
        EXPECT_EQ(BikeLayer(), PhysicsLayers::Respawn) << "half " << half;
    }
    // Ten halves of 0.25 s make 2.5 s; the extra 0.05 s is three frames of margin past the last
    // switch.
    Frames(static_cast<int>(std::lround((respawnAt + 2.5 + 0.05 - engine.time.time) * 60)));
    EXPECT_EQ(BikeLayer(), PhysicsLayers::Default);
    EXPECT_EQ(frame->GetMaterial(), solid);
}

TEST_F(Crash, APhysicsHitFromATrafficCarCostsALife) {
    Ride();
    KQ_PlayerHandler* p = Player();
    // A car swerving into the bike's side at 15 m/s.
    GameObject* swerving = Box(p->transform->Position() + Vector3(-3, 0.5f, 0), {1.8f, 1.4f, 4});
    // The bike is kinematic, so the car has to be the moving body. Without gravity it keeps its
    // height and meets the bike's side.
    auto* body = swerving->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->mass = 1200;
    body->SetVelocity({15, 0, 0});
    // Stops at the first lost life, or after 30 steps if the car never touches the bike.
    for (int i = 0; i < 30 && p->lives == 3; ++i)
        Step();
    EXPECT_EQ(p->lives, 2);
    EXPECT_EQ(crashed, 1);
}

TEST_F(Crash, InBombModeAHitTakesHalfItsSpeedOffTheGaugeAndNoLife) {
    Ride(3);
    KQ_PlayerHandler* p = Player();
    Vehicle()->SetMeasuredSpeed(100);
    Frames(2); // armed, gaining
    // Set after the running frames and hit with no frame between, so gain or drain cannot blur the
    // sum: 60 - 30 / 2 = 45.
    p->bombHealth = 60;
    Hit({30, 0, 0});
    EXPECT_FLOAT_EQ(p->bombHealth, 45);
    EXPECT_EQ(p->lives, 3);
    EXPECT_TRUE(p->lifeCollider);
    EXPECT_EQ(crashed, 0);
    // Four more hits take 4 x 15 = 60 from a gauge of 45, more than it holds, and it must still
    // read 0 afterwards.
    for (int i = 0; i < 4; ++i)
        Hit({30, 0, 0});
    EXPECT_EQ(p->lives, 3);
    Frames(2); // the gauge is empty: the bomb goes off in the next running frame
    EXPECT_EQ(p->bombHealth, 0);
    EXPECT_TRUE(p->gameOver);
    EXPECT_EQ(died, 1);
}

} // namespace
