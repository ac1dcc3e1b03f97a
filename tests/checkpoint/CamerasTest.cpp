// The cameras of the checkpoint ride (following and orbiting) and the debug helper kept once.

#include "CheckpointFixture.h"
#include "checkpoint/CamRotate.h"
#include "checkpoint/CameraFollow.h"
#include "checkpoint/SomeClass.h"
#include "platform/engine/Math.h"
#include "platform/input/Input.h"

TEST_F(CheckpointFixture, FollowCameraKeepsItsOffsetAlongTheTrackOnly) {
    CameraFollow* cam = nullptr;
    extras = [&] {
        GameObject* eye = GameObject::Create("Camera");
        eye->transform.SetPosition({1, 4, 0});
        cam = eye->AddComponent<CameraFollow>();
    };
    StartRide();
    auto* rb = bike->GetComponent<Rigidbody>();
    // A kinematic body is not moved by forces or contacts, so the bike stays at the positions set
    // here.
    rb->isKinematic = true;
    bike->transform->SetPosition({5, 2, 100});
    Frames(2);
    ASSERT_TRUE(cam->Started());
    EXPECT_EQ(cam->target.Get(), bike->gameObject);
    Vector3 p = cam->transform->Position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 4);
    // Only z follows, 14 units behind: 100 - 14 = 86. The sideways and vertical moves of the bike
    // leave x and y as created.
    EXPECT_FLOAT_EQ(p.z, 86);

    bike->transform->SetPosition({-3, 0, 150});
    Frames(1);
    EXPECT_FLOAT_EQ(cam->transform->Position().z, 136);
    EXPECT_FLOAT_EQ(cam->transform->Position().x, 1);

    // Finished: it drifts forward at 14 units a second whatever the bike does.
    cam->isFinished = true;
    Frames(60);
    EXPECT_NEAR(cam->transform->Position().z, 150, 1e-2);
}

TEST(CamRotateTest, DraggingTurnsTheTargetByAFifthOfADegreePerPixel) {
    Engine engine;
    // With no devices, the injected events are the only pointer input the test sees.
    engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
    Input& input = engine.System<Input>();
    GameObject* target = GameObject::Create("Shown");
    GameObject* eye = GameObject::Create("Orbit");
    eye->transform.SetPosition({0, 2, -10});
    auto* orbit = eye->AddComponent<CamRotate>();
    orbit->target = target;
    // Brings the angle into -180 to 180, so that a turn of -1 degree reads as -1 and not as 359.
    auto yaw = [&] {
        float y = Math::EulerAngles(target->transform.Rotation()).y;
        return y > 180 ? y - 360 : y;
    };
    input.InjectPointer({100, 100}, true);
    engine.Step(1.f / 60);
    EXPECT_NEAR(yaw(), 0, 1e-3) << "no turn on the frame the button goes down";
    input.InjectPointerMove({150, 100});
    engine.Step(1.f / 60);
    // The drag covers 150 - 100 = 50 pixels, and 50 x 0.2 = 10 degrees.
    EXPECT_NEAR(yaw(), 10, 1e-3);
    input.InjectPointer({150, 100}, false);
    engine.Step(1.f / 60);
    EXPECT_NEAR(yaw(), 10.5f, 1e-3) << "left alone it turns half a degree a frame";
    // The camera orbits the target at 20 degrees a second, keeping its distance and height.
    Vector3 p = eye->transform.Position();
    EXPECT_NEAR(std::hypot(p.x, p.z), 10, 1e-3);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // Three steps have run, so the orbit is 20 x 3 / 60 = 1 degree. Taking x and -z makes the
    // starting place (0, 2, -10) angle 0, and the absolute value leaves the direction of the orbit
    // open.
    EXPECT_NEAR(std::abs(std::atan2(p.x, -p.z)) * 180 / 3.14159265f, 20.f * 3 / 60, 1e-2);
}

TEST(SomeClassTest, TheSecondToStartRemovesItsObject) {
    Engine engine;
    auto* first = GameObject::Create("First")->AddComponent<SomeClass>();
    // A Ref reads as false once its object is destroyed, where a plain pointer would dangle.
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<SomeClass>();
    engine.Step(1.f / 60);
    engine.Step(1.f / 60);
    EXPECT_EQ(SomeClass::Instance(), first);
    EXPECT_FALSE(second);
}
