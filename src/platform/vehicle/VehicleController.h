#pragma once
// The vehicle-physics package's controller of a ridden vehicle: an arcade bike on a highway.
// It reads the rider's controls every physics step and drives its rigid body: throttle pushes
// it up to the maximum speed, the brake and rolling resistance slow it, steering turns it, and
// the steering helper keeps it from sliding sideways. The body never tips over (its pitch and
// roll are frozen); the rider's lean is drawn, not simulated.

#include "platform/engine/GameObject.h"

#include <array>
#include <vector>

class Rigidbody;
class WheelCollider;
class ParticleSystem;
class VehicleLight;
class AudioSource;

struct VehicleInputs {
    float throttle = 0; // 0..1
    float brake = 0;    // 0..1
    float steer = 0;    // -1 left .. 1 right
    bool nitro = false;
};

class VehicleController : public Component {
    PR_COMPONENT(VehicleController, Component)
public:
    // Switches.
    bool canControl = true;
    bool engineRunning = false;
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    bool nitro = false;      // the nitro boost is on
    bool useNitro = false;   // nitro fitted (garage extra)
    bool useTurbo = false;   // turbo fitted (garage extra)
    bool isSleeping = false; // set while the vehicle is parked in the garage

    // Handling.
    float maxspeed = 120;             // km/h; also the top speed the garage upgrades
    float acceleration = 7;           // m/s² at rest, fading toward the maximum speed
    float brakeDeceleration = 14;     // m/s² at full brake
    float rollingResistance = 0.02f;  // share of the speed lost per second without throttle
    float steerRate = 55;             // degrees per second at low speed
    float steerHelperStrength = 0.6f; // 0..1: how firmly sideways sliding is stopped
    float brakeHelperStrength = 0.5f; // 0..1: extra braking force
    float leanAngle = 18;             // degrees the body leans into a full turn

    // Parts, set by the vehicle's template.
    Ref<GameObject> COM; // centre-of-mass point
    Ref<WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider,
        RearRightWheelCollider;
    // Where ChangeWheels fits wheel models (a bike's two turning wheels); the four wheel
    // colliders when empty.
    std::vector<Ref<GameObject>> wheelModelMounts;
    // Taken from the rider when the controller is created.
    Ref<GameObject> body;
    Ref<GameObject> biker;
    Ref<ParticleSystem> nitroEffect;
    // The rolling sound: louder and higher as the bike goes faster (set by the template).
    Ref<AudioSource> engineSound;

    // When set, these inputs drive the vehicle instead of the player's controls (autopilot).
    bool externalInput = false;
    VehicleInputs inputs;

    float Speed() const { return speed; } // km/h, along the ground
    // What the speedometer reads until the next physics step moves the body (replays, tests).
    void SetMeasuredSpeed(float kmh) { speed = kmh; }
    bool IsGrounded() const { return grounded; }
    std::array<WheelCollider*, 4> Wheels() const;
    void StartEngine();
    void KillEngine();

    // The vehicle the player rides now in the running engine, or none.
    static VehicleController* PlayerVehicle();
    // Builds a vehicle from its template; none (logged) when the template has no controller.
    static VehicleController* SpawnPlayerVehicle(const Prefab& prefab, const Vector3& position,
                                                 const Quaternion& rotation, bool registerAsPlayer,
                                                 bool controllable, bool engineRunning);
    static void SetControllable(VehicleController* vehicle, bool controllable);
    // Fits a copy of a wheel model at each wheel mount, named "WheelModel" and replacing the
    // mount's previous "WheelModel" children; returns the copies.
    static std::vector<GameObject*> ChangeWheels(VehicleController* vehicle, const Prefab& wheelModel);
    // The largest half-size of the object's renderers' bounds (0 without renderers).
    static float MaxBoundsExtent(GameObject* object);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReadInputs();
    void SenseGround();

    Ref<Rigidbody> rigid;
    float speed = 0;
    bool grounded = false;
    float leanNow = 0;
    std::vector<Ref<VehicleLight>> lights;
    bool lightsFound = false;
};
