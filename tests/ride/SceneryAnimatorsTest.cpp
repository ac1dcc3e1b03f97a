// The small animators of props and scenery: spinning wheels and sails, curve-driven turns, and
// the push that rolls a bike on its own.

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "ride/BikeMove.h"
#include "ride/Rotator.h"
#include "ride/WheelRotator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The turn is per frame: one second at twice the frame rate spins twice as far.
TEST(WheelRotator, SpinsEveryWheelTheSameTurnEachFrame) {
    struct Case {
        const char* name;
        float speed;
        Vector3 direction;
        int framesPerSecond;
        float degrees; // after one second, about each wheel's own x axis
    };
    const Case cases[] = {
        {"60 frames a second", 1.5f, {1, 0, 0}, 60, 90},
        {"120 frames a second", 1.5f, {1, 0, 0}, 120, 180},
        {"no speed", 0, {1, 0, 0}, 60, 0},
        {"no direction", 4, {0, 0, 0}, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* rig = GameObject::Create("Rig");
        // One wheel upright, one already turned: each spins about its own axis.
        GameObject* front = GameObject::Create("Front", &rig->transform);
        GameObject* rear = GameObject::Create("Rear", &rig->transform);
        rear->transform.SetLocalRotation(Math::Euler(0, 90, 0));
        GameObject* gone = GameObject::Create("Gone", &rig->transform);
        auto* spin = rig->AddComponent<WheelRotator>();
        spin->wheels = {front, gone, rear};
        spin->speed = c.speed;
        spin->direction = c.direction;
        engine.Destroy(gone);
        for (int i = 0; i < c.framesPerSecond; ++i)
            engine.Step(1.f / static_cast<float>(c.framesPerSecond));
        Quaternion turn = Math::AngleAxis(c.degrees, {1, 0, 0});
        EXPECT_LT(Math::Angle(front->transform.LocalRotation(), turn), 0.01f);
        EXPECT_LT(Math::Angle(rear->transform.LocalRotation(), Math::Euler(0, 90, 0) * turn), 0.01f);
    }
}

TEST(Rotator, TurnsAboutTheVerticalByTheCurveEachFrameAndKeepsLevel) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float speed, dt;
        int frames;
        float yaw; // added to the starting yaw
    };
    const Case cases[] = {
        {"a zero curve", AnimationCurve::Constant(0), 50, 0.1f, 3, 0},
        {"a constant curve, per frame", AnimationCurve::Constant(1), 2, 1.f / 30, 30, 60},
        // The curve is read at the time so far: 0.1 + 0.2 + 0.3 + 0.4 + 0.5.
        {"a rising curve", AnimationCurve::Linear(0, 0, 1, 1), 10, 0.1f, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* sign = GameObject::Create("Sign");
        sign->transform.SetRotation(Math::Euler(20, 35, 10));
        auto* rotator = sign->AddComponent<Rotator>();
        rotator->curve = c.curve;
        rotator->speed = c.speed;
        for (int i = 0; i < c.frames; ++i)
            engine.Step(c.dt);
        EXPECT_LT(Math::Angle(sign->transform.Rotation(), Math::Euler(0, 35 + c.yaw, 0)), 0.01f);
        EXPECT_NEAR(rotator->time, c.dt * c.frames, 1e-4f);
    }
}

TEST(BikeMove, PushesItsBodyForwardOncePerFrame) {
    // Each frame's push, 155 N on 155 kg, adds 1 m/s² to the next physics step of 0.02 s.
    struct Case {
        int framesPerSecond;
        float speedAfterOneSecond;
    };
    for (Case c : {Case{50, 1}, Case{100, 2}}) {
        Engine engine;
        GameObject* bike = GameObject::Create("Bike");
        bike->transform.SetRotation(Math::Euler(0, 90, 0)); // facing +x
        auto* body = bike->AddComponent<Rigidbody>();
        body->mass = 155;
        body->useGravity = false;
        bike->AddComponent<BikeMove>()->rb = body;
        for (int i = 0; i < c.framesPerSecond; ++i)
            engine.Step(1.f / static_cast<float>(c.framesPerSecond));
        Vector3 v = body->Velocity();
        EXPECT_NEAR(v.x, c.speedAfterOneSecond, 0.05f) << c.framesPerSecond;
        EXPECT_NEAR(v.z, 0, 1e-3f);
    }
}

TEST(BikeMove, WithoutItsBodySaysSoOnce) {
    Engine engine;
    Log::Capture capture;
    GameObject::Create("Bike")->AddComponent<BikeMove>();
    for (int i = 0; i < 30; ++i)
        engine.Step(1.f / 60);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "BikeMove on 'Bike' has no rigid body"), 1);
}

} // namespace
