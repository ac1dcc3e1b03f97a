#pragma once
// The bike of the checkpoint ride. Every physics step it pushes its rigid body along its own
// forward axis at the current speed times the speed factor, and sideways as the rider steers;
// the body never tips (its rotation is frozen), the lean and the wheelie are drawn by tilting
// `body`. The speed factor climbs back to 1 at `speedFactorRate` per second, so a bike whose
// factor was set to 0 (a respawn) starts again from standstill. Controls come from the scene's
// RideControls, or from `inputs` when `externalInput` is set (an autopilot). Every frame it
// turns the wheels by the way the bike went (they stand still while the drive is off) and
// writes the speed and distance texts when the scene gave them.

#include "platform/engine/GameObject.h"

#include <vector>

class Rigidbody;
class RideControls;
class Text;

struct BikeInputs {
    float throttle = 0; // 0..1
    float brake = 0;    // 0..1
    float steer = 0;    // -1 left .. 1 right
    bool wheelie = false;
};

class BikeDrive : public Component {
    PR_COMPONENT(BikeDrive, Component)
public:
    float maxSpeed = 90;          // km/h
    float acceleration = 18;      // km/h per second at full throttle
    float brakeDeceleration = 45; // km/h per second at full brake
    float coastDeceleration = 4;  // km/h per second with no throttle
    float sideSpeed = 6;          // m/s sideways at full steer
    float maxLean = 22;           // degrees at full steer
    float wheelieAngle = 24;      // degrees the front lifts
    float wheelieMinSpeed = 15;   // km/h: below this the front stays down
    float speedFactorRate = 0.5f; // per second
    float roadHalfWidth = 5.5f;   // the bike is kept within x = ±this

    Ref<GameObject> body;                // the drawn bike and rider, tilted for the lean and the wheelie
    std::vector<Ref<GameObject>> wheels; // turned about their own x axis as they roll
    float wheelRadius = 0.33f;
    Ref<Text> speedText;        // "42 km/h"
    Ref<Text> distanceText;     // "1.25 km"
    Ref<RideControls> controls; // found in the scene when not set

    bool externalInput = false;
    BikeInputs inputs;

    float CurrentSpeed() const { return speed; } // km/h
    bool IsWheelie() const { return wheelie; }
    float SpeedFactor() const { return speedFactor; }
    void SetSpeedFactor(float factor);
    float Lean() const { return lean; }         // degrees, positive leaning right
    float Distance() const { return distance; } // km ridden
    // What the bike reports until the next physics step changes it (tests, replays).
    void SetMeasuredSpeed(float kmh) { speed = kmh; }
    void SetWheelie(bool on) { wheelie = on; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    BikeInputs ReadInputs();

    Ref<Rigidbody> rigid;
    float speed = 0;
    float speedFactor = 1;
    float lean = 0;
    float pitch = 0;
    float distance = 0;
    float rolled = 0; // metres since the wheels were last turned
    bool wheelie = false;
};
