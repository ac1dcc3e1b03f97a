// The bike template's drive and controls: keys and on-screen controls, the hidden controls
// group, pedalling up to speed, wheelies only when moving, and the speed factor after a respawn.

#include "platform/bike/BikeDrive.h"
#include "platform/bike/RideControls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Builds a bike without wheels or ground, plus the controls it is ridden with. The input system is
// installed before any component is made, and the bike comes last, once the controls exist.
struct BikeDriveFixture : ::testing::Test {
    Engine engine;
    Input* input = nullptr;
    RideControls* controls = nullptr;
    BikeDrive* bike = nullptr;

    BikeDriveFixture() {
        // No real devices are opened, so the injected keys are the only input and a keyboard in
        // use on the machine cannot disturb a run.
        engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
        input = &engine.System<Input>();
        controls = GameObject::Create("Controls")->AddComponent<RideControls>();
        controls->controlsParent = GameObject::Create("OnScreen");
        GameObject* b = GameObject::Create("Bike");
        auto* rb = b->AddComponent<Rigidbody>();
        // There is nothing below the bike to land on, and gravity would make it fall through every
        // test.
        rb->useGravity = false;
        b->AddComponent<BoxCollider>();
        bike = b->AddComponent<BikeDrive>();
    }
    void Seconds(float s) {
        // Adding a half rounds to the nearest whole frame: 0.3 s comes to 18 frames even if the
        // float product falls just under 18, and 1/60 s to exactly one.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            engine.Step(1.f / 60);
    }
};

TEST_F(BikeDriveFixture, KeysAndOnScreenControlsPressTheControls) {
    input->InjectKey(Key::W, true);
    input->InjectKey(Key::A, true);
    Seconds(1.f / 60);
    EXPECT_EQ(controls->Throttle(), 1.f);
    EXPECT_EQ(controls->Steer(), -1.f);
    input->InjectKey(Key::W, false);
    input->InjectKey(Key::A, false);
    Seconds(1.f / 60);
    EXPECT_EQ(controls->Throttle(), 0.f);

    // On-screen controls are read back at once, with no frame in between, while injected keys
    // above are given a frame first.
    controls->SetOnScreen(RideControls::Control::Wheelie, true);
    controls->SetOnScreen(RideControls::Control::Right, true);
    EXPECT_TRUE(controls->Wheelie());
    EXPECT_EQ(controls->Steer(), 1.f);
    // While the controls group is hidden (the rider is down) they read as released.
    controls->controlsParent->SetActive(false);
    EXPECT_FALSE(controls->Wheelie());
    EXPECT_EQ(controls->Steer(), 0.f);
}

TEST_F(BikeDriveFixture, PedallingWheeliesAndTheSpeedFactor) {
    input->InjectKey(Key::W, true);
    input->InjectKey(Key::Space, true);
    Seconds(0.3f);
    EXPECT_FALSE(bike->IsWheelie()) << "too slow for a wheelie";
    Seconds(6);
    EXPECT_FLOAT_EQ(bike->CurrentSpeed(), bike->maxSpeed);
    EXPECT_TRUE(bike->IsWheelie());
    float z = bike->transform->Position().z;
    Seconds(1);
    // The speed is in km/h, and dividing by 3.6 gives metres per second: 36 km/h would be 10 m in
    // this one second.
    EXPECT_NEAR(bike->transform->Position().z - z, bike->maxSpeed / 3.6f, 0.5f);

    // A factor of 0 (a respawn) stops the bike's way forward, then it climbs back.
    bike->SetSpeedFactor(0);
    // The position is taken again after the factor drops, so the limit of 0.1 m covers a single
    // frame.
    z = bike->transform->Position().z;
    Seconds(1.f / 60);
    EXPECT_LT(bike->transform->Position().z - z, 0.1f);
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(bike->SpeedFactor(), 1.f);
}

TEST_F(BikeDriveFixture, TheWheelsRollWithTheWayTheBikeGoes) {
    GameObject* wheel = GameObject::Create("Wheel", &bike->gameObject->transform);
    bike->wheels = {wheel};
    // Gives the angle between two rotations in degrees, from 0 to 180. The absolute value is
    // needed because a quaternion and its negative are the same rotation, and the cap at 1 because
    // rounding can push the product slightly over, where acos has no result.
    auto turned = [](const Quaternion& a, const Quaternion& b) {
        return 2 * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))) * Math::Rad2Deg;
    };
    input->InjectKey(Key::W, true);
    Seconds(6); // at full speed
    for (bool driving : {true, false}) {
        SCOPED_TRACE(driving ? "riding" : "the drive off");
        bike->SetEnabled(driving);
        const Quaternion before = wheel->transform.LocalRotation();
        const float z = bike->transform->Position().z;
        // Two frames keep the turn small enough to measure, since an angle past 180 degrees would
        // read as a smaller one. At 36 km/h and a radius of 0.35 m they cover 0.33 m, about 55
        // degrees.
        Seconds(2.f / 60);
        // With the drive off the wheel must stand still, whatever the body itself does, so the
        // expected way is 0 and not the distance moved.
        const float way = driving ? bike->transform->Position().z - z : 0.f;
        EXPECT_NEAR(turned(before, wheel->transform.LocalRotation()), way / bike->wheelRadius * Math::Rad2Deg,
                    0.5f);
    }
}
