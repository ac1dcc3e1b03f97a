/*
 * Turns rider input into bike motion on the physics step and draws the result once per frame.
 * FixedUpdate works out speed, velocity, lean and pitch; Update applies the tilt, turns the wheels
 * and writes the texts. The two meet in `rolled`, which physics steps add to and each frame
 * empties.
 */
#include "platform/bike/BikeDrive.h"

#include "platform/bike/RideControls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

PR_DESCRIBE(BikeDrive) {
    type.Property("speed", &BikeDrive::CurrentSpeed);
    type.Property("wheelie", &BikeDrive::IsWheelie);
    type.Property("speedFactor", &BikeDrive::SpeedFactor);
    type.Property("lean", &BikeDrive::Lean);
    type.Property("distance", &BikeDrive::Distance);
    type.Property("maxSpeed", &BikeDrive::maxSpeed);
}

void BikeDrive::SetSpeedFactor(float factor) {
    speedFactor = std::clamp(factor, 0.f, 1.f);
}

void BikeDrive::Start() {
    rigid = GetComponent<Rigidbody>();
    // With external input the search is skipped, so switching that off later leaves no controls
    // unless they were set by hand.
    if (!controls && !externalInput) controls = Engine::Current().FindObjectOfType<RideControls>();
}

// Without controls all inputs are zero, and the bike coasts to a stop.
BikeInputs BikeDrive::ReadInputs() {
    if (externalInput) return inputs;
    BikeInputs in;
    if (RideControls* c = controls.Get()) {
        in.throttle = c->Throttle();
        in.brake = c->Brake();
        in.steer = c->Steer();
        in.wheelie = c->Wheelie();
    }
    return in;
}

void BikeDrive::FixedUpdate() {
    Rigidbody* rb = rigid.Get();
    if (!rb || rb->isKinematic) return;
    float dt = Engine::Current().time.deltaTime;
    BikeInputs in = ReadInputs();
    float throttle = std::clamp(in.throttle, 0.f, 1.f);
    float brake = std::clamp(in.brake, 0.f, 1.f);
    if (throttle > 0)
        speed += acceleration * throttle * dt;
    else
        speed -= coastDeceleration * dt;
    // Braking adds to throttle or coasting: with both fully on, the defaults give 18 - 45 = -27
    // km/h per second.
    speed -= brakeDeceleration * brake * dt;
    speed = std::clamp(speed, 0.f, maxSpeed);
    speedFactor = std::min(1.f, speedFactor + speedFactorRate * dt);
    wheelie = in.wheelie && speed >= wheelieMinSpeed;

    float steer = std::clamp(in.steer, -1.f, 1.f);
    // Steering needs some speed: a standing bike does not slide sideways.
    float sideways = steer * sideSpeed * std::min(1.f, speed / 20.f);
    Vector3 forward = transform->Forward();
    Vector3 right = transform->Right();
    // From km/h to m/s: 90 at factor 0.5 gives 12.5.
    float forwardSpeed = speed / 3.6f * speedFactor;
    Vector3 v = rb->Velocity();
    Vector3 planar = forward * forwardSpeed + right * sideways;
    // Keeps the vertical velocity, so falling is not cancelled.
    rb->SetVelocity({planar.x, v.y, planar.z});
    Vector3 p = rb->Position();
    if (std::abs(p.x) > roadHalfWidth)
        rb->SetPosition({std::clamp(p.x, -roadHalfWidth, roadHalfWidth), p.y, p.z});
    distance += forwardSpeed * dt / 1000.f;
    rolled += forwardSpeed * dt;

    float leanTarget = steer * maxLean * std::min(1.f, speed / 20.f);
    // Closes a share of the gap, 12% at a 0.02 s step; the cap at 1 prevents overshoot on long
    // steps.
    lean += (leanTarget - lean) * std::min(1.f, 6.f * dt);
    float pitchTarget = wheelie ? wheelieAngle : 0.f;
    pitch += (pitchTarget - pitch) * std::min(1.f, 5.f * dt);
}

void BikeDrive::Update() {
    if (GameObject* b = body.Get()) b->transform.SetLocalRotation(Math::Euler(-pitch, 0, -lean));
    if (wheelRadius > 0) {
        // Arc over radius gives radians: 0.33 m on a 0.33 m wheel is about 57.3 degrees.
        const float turn = rolled / wheelRadius * Math::Rad2Deg;
        for (const Ref<GameObject>& w : wheels)
            if (GameObject* wheel = w.Get()) wheel->transform.Rotate(Vector3(1, 0, 0), turn);
    }
    // Cleared after use, so no stretch turns the wheels twice.
    rolled = 0;
    char buf[32];
    if (Text* t = speedText.Get()) {
        std::snprintf(buf, sizeof buf, "%d km/h", static_cast<int>(speed));
        t->SetText(buf);
    }
    if (Text* t = distanceText.Get()) {
        std::snprintf(buf, sizeof buf, "%.2f km", static_cast<double>(distance));
        t->SetText(buf);
    }
}
