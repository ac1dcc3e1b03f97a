#pragma once
// One car of the highway's traffic. It drives straight along its lane at a speed that drops as
// it closes in on the car ahead (seen by its look-ahead volume, a trigger box that reaches three
// body lengths in front of it), changes lanes now and then or when the rider flashes it, blinks
// its indicators while it does, lights its brake lamps while it has a car ahead, and stops with
// hazard lamps after a hard contact. The pool places it ahead of the camera again and again.

#include "platform/engine/Engine.h"

#include <memory>
#include <vector>

class AudioClip;
class AudioSource;
class BoxCollider;
class KQ_GamePlayHandler;
class KQ_TrafficPooling;
class Light;
class Rigidbody;

class KQ_TrafficCar : public Component {
    PR_COMPONENT(KQ_TrafficCar, Component)
public:
    enum class ChangingLines { Straight = 0, Right = 1, Left = 2 };
    enum class SignalsOn { Off = 0, Right = 1, Left = 2, All = 3 };

    Ref<KQ_GamePlayHandler> KQ_GamePlayHandlerInstance; // found on first use
    Ref<KQ_TrafficPooling> KQ_TrafficPoolingInstance;   // found on first use
    Ref<Rigidbody> rigid;
    bool immobilized = false;
    Ref<BoxCollider> bodyCollider; // none: the first box collider of the car
    Ref<BoxCollider> triggerCollider;
    ChangingLines changingLines = ChangingLines::Straight;
    int currentLine = 0;
    float maximumSpeed = 10;  // m/s, this trip's top speed
    float _maximumSpeed = 10; // m/s, the model's own
    float desiredSpeed = 0;
    float distance = 50; // to the car ahead; 50 means none seen
    Quaternion steeringAngle{1.f, 0.f, 0.f, 0.f};
    std::vector<Ref<GameObject>> wheelModels;
    float wheelRotation = 0; // degrees
    std::vector<Ref<Light>> headLights;
    std::vector<Ref<Light>> brakeLights;
    std::vector<Ref<Light>> signalLights;
    bool headlightsOn = false;
    bool brakingOn = false;
    SignalsOn signalsOn = SignalsOn::Off;
    float signalTimer = 0;
    float spawnProtection = 0; // seconds since the car was last placed
    std::shared_ptr<AudioClip> engineSound;
    Ref<AudioSource> engineSoundSource;

    // Starts a lane change to a random side unless one is under way.
    void ChangeLines();
    // Forgets the car ahead.
    void SpeedUp();
    // Clears every state after the pool placed the car.
    void OnReAligned();

    KQ_GamePlayHandler* GamePlayHandler();
    KQ_TrafficPooling* Pool();

    // The physics layer of every traffic car: the one bit of the settings' traffic layer mask.
    static int TrafficLayer();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void CreateLookAheadVolume();
    void CreateEngineSound();
    void UpdateLamps(float dt);
    void SteerIntoLane();
};
