/*
 * Drives an arcade bike by rewriting its body's velocity in a physics step instead of applying
 * wheel forces. FixedUpdate gathers the controls, probes for ground, splits the horizontal
 * velocity into a part along the heading and a part across it, works in metres per second and
 * leaves speed in km/h. Update turns that speed and the same inputs into lean, engine sound and
 * lamp states, so the picture follows the latest physics step. The static functions spawn the
 * player's vehicle, keep it in the engine context and refit wheel models.
 */
#include "platform/vehicle/VehicleController.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/RideInput.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRendererBase.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleLight.h"
#include "platform/vehicle/VehicleRider.h"
#include "platform/vehicle/WheelCollider.h"

#include <algorithm>
#include <cmath>

PR_DESCRIBE(VehicleController) {
    type.Operation("StartEngine", &VehicleController::StartEngine);
    type.Operation("KillEngine", &VehicleController::KillEngine);
    type.Property("speed", &VehicleController::Speed);
    type.Property("maxspeed", &VehicleController::maxspeed);
    type.Property("grounded", &VehicleController::IsGrounded);
    type.Property("canControl", &VehicleController::canControl);
    type.Property("engineRunning", &VehicleController::engineRunning);
    type.Property("nitro", &VehicleController::nitro);
    type.Property("useNitro", &VehicleController::useNitro);
    type.Property("useTurbo", &VehicleController::useTurbo);
    type.Property("isSleeping", &VehicleController::isSleeping);
    type.Property("externalInput", &VehicleController::externalInput);
    type.Property("lowBeamHeadLightsOn", &VehicleController::lowBeamHeadLightsOn);
    type.Property("highBeamHeadLightsOn", &VehicleController::highBeamHeadLightsOn);
}

PR_DESCRIBE(WheelCollider) {}
PR_DESCRIBE(VehicleLight) {}

// Fades at 8 units per second, so a full switch from 0 to 1 takes an eighth of a second whatever
// the frame rate.
void VehicleLight::LateUpdate() {
    float target = isOn ? 1.f : 0.f;
    intensity = Math::MoveTowards(intensity, target, Time::DeltaTime() * 8.f);
    if (Light* lamp = gameObject->GetComponent<Light>()) lamp->intensity = intensity * brightness;
}

// The order is front left, front right, rear left, rear right. Unset wheels come back as null, so
// callers test each entry.
std::array<WheelCollider*, 4> VehicleController::Wheels() const {
    return {FrontLeftWheelCollider.Get(), FrontRightWheelCollider.Get(), RearLeftWheelCollider.Get(),
            RearRightWheelCollider.Get()};
}

void VehicleController::Awake() {
    rigid = gameObject->GetComponent<Rigidbody>();
    // Every vehicle template builds its body first; without one the vehicle stands still.
    PR_ASSERT(rigid, "VehicleController on '", gameObject->GetName(), "' has no rigid body: it cannot move");
    // The rider hands over the parts the vehicle moves with it.
    for (auto& c : gameObject->Components())
        if (auto* rider = dynamic_cast<VehicleRider*>(c.get())) {
            body = rider->RiderBody();
            biker = rider->Rider();
            nitroEffect = rider->NitroEffect();
            break;
        }
    // The front left wheel alone decides whether wheels count as assigned. With fewer than four
    // found, all stay as they were and SenseGround falls back to its ray under the centre.
    if (!FrontLeftWheelCollider) {
        // Without explicit wheels, take the first four wheel colliders in the children.
        auto wheels = gameObject->GetComponentsInChildren<WheelCollider>(true);
        if (wheels.size() >= 4) {
            FrontLeftWheelCollider = wheels[0];
            FrontRightWheelCollider = wheels[1];
            RearLeftWheelCollider = wheels[2];
            RearRightWheelCollider = wheels[3];
        }
    }
}

void VehicleController::StartEngine() {
    engineRunning = true;
}
// A stopped engine takes away throttle and sound, but the bike still rolls, brakes and steers.
void VehicleController::KillEngine() {
    engineRunning = false;
}

void VehicleController::ReadInputs() {
    // With external input, whatever was last written to inputs stays there, and FixedUpdate still
    // applies canControl to it. Otherwise inputs is cleared before canControl is tested, so losing
    // control also straightens the lean and puts out the brake lamp.
    if (externalInput) return;
    inputs = VehicleInputs{};
    if (!canControl) return;
    RideInput& ride = RideInput::Get();
    inputs.throttle = ride.Throttle();
    inputs.brake = ride.Brake();
    inputs.steer = ride.Steer();
    inputs.nitro = ride.Nitro();
}

void VehicleController::SenseGround() {
    grounded = false;
    // The road and the world; the vehicle's own colliders and triggers (pickups) are skipped.
    int mask = Physics::DefaultRaycastLayers;
    for (WheelCollider* w : Wheels()) {
        if (!w) continue;
        Vector3 origin = w->transform->Position();
        // The ray starts at the wheel's centre and allows 0.15 beyond full suspension travel:
        // radius 0.3 and travel 0.2 give a reach of 0.65.
        float reach = w->radius + w->suspensionDistance + 0.15f;
        w->isGrounded = false;
        // The hits come nearest first: the first one that counts is the ground.
        for (const RaycastHit& h : Physics::RaycastAll(origin, Vector3(0, -1, 0), reach, mask)) {
            if (h.collider && (h.collider->isTrigger || h.gameObject->transform.IsChildOf(transform)))
                continue;
            w->isGrounded = true;
            w->groundPoint = h.point;
            w->groundNormal = h.normal;
            grounded = true;
            break;
        }
    }
    if (!FrontLeftWheelCollider) {
        // A vehicle without wheels feels the ground under its centre.
        RaycastHit hit;
        // Starting 0.3 above the position and running 0.8 down, the ray finds ground up to 0.5
        // below it. This result replaces the one from the wheel loop.
        grounded =
            Physics::Raycast(transform->Position() + Vector3(0, 0.3f, 0), Vector3(0, -1, 0), hit, 0.8f, mask);
    }
}

void VehicleController::FixedUpdate() {
    Rigidbody* rb = rigid.Get();
    // A kinematic body is left alone, and inputs and speed keep the values of the last step that
    // ran.
    if (!rb || rb->isKinematic) return;
    ReadInputs();
    // Held controls (the countdown, game over) let the bike roll, whoever is riding it.
    VehicleInputs in = canControl ? inputs : VehicleInputs{};
    SenseGround();
    float dt = Time::FixedDeltaTime();

    Vector3 forward = transform->Forward();
    forward.y = 0;
    // A bike pointing straight up or down has no horizontal heading left, and normalising a zero
    // vector would spread NaN into the velocity.
    if (glm::length(forward) < 1e-4f) forward = Vector3(0, 0, 1);
    forward = glm::normalize(forward);
    // A quarter turn of the heading on the ground plane: forward (0, 0, 1) gives right (1, 0, 0).
    Vector3 right(forward.z, 0, -forward.x);
    Vector3 v = rb->Velocity();
    float along = glm::dot(v, forward);
    float side = glm::dot(v, right);
    // From km/h to m/s: a maxspeed of 90 gives 25. The floor of 1 km/h keeps the division by top
    // below valid.
    float top = std::max(1.f, maxspeed) / 3.6f;

    if (grounded) {
        float accel = 0;
        if (engineRunning && in.throttle > 0) {
            // Pull fades as top speed nears: at three quarters of top, headroom is 0.25 and its
            // root leaves half the acceleration. Nitro strengthens the pull but does not raise
            // top.
            float headroom = Math::Clamp01(1.f - along / top);
            float boost = nitro ? 1.8f : 1.f;
            accel += acceleration * boost * in.throttle * std::sqrt(headroom);
        }
        // The helper scales braking from 0.6 at strength 0, through 1.0 at 0.5, to 1.4 at 1. A
        // bike rolling backwards is not braked here, since this deceleration would speed it up;
        // rolling resistance slows it.
        if (in.brake > 0 && along > 0)
            accel -= brakeDeceleration * (0.6f + 0.8f * brakeHelperStrength) * in.brake;
        accel -= rollingResistance * along;
        float next = along + accel * dt;
        if (along > 0 && next < 0) next = 0; // the brake stops the bike, it does not reverse it
        next = std::min(next, top);
        // The steering helper bleeds off sideways sliding.
        float grip = Math::Clamp01(0.15f + 0.85f * steerHelperStrength);
        // Applied once per physics step: strength 1 removes all sideways speed at once, while
        // strength 0 keeps 85 percent of it each step.
        side *= (1.f - grip);
        // The vertical part is carried over unchanged so that gravity and bumps keep their effect.
        rb->SetVelocity(forward * next + right * side + Vector3(0, v.y, 0));

        // Turning: sharp at walking pace, gentler at speed, none standing still.
        float slow = Math::Clamp01(next / 6.f);
        float fast = 1.f - 0.6f * Math::Clamp01(next / 45.f);
        // At 3 m/s slow is 0.5 and fast is 0.96, so full steering turns at 48 percent of
        // steerRate. From 45 m/s on, 40 percent remains, and rolling backwards gives none because
        // slow clamps to 0.
        float yawRate = in.steer * steerRate * slow * fast * Math::Deg2Rad;
        rb->SetAngularVelocity(Vector3(0, yawRate, 0));
    } else {
        // In the air throttle, brake and steering do nothing. Only the horizontal speed is capped,
        // so falling is not slowed.
        Vector3 horizontal(v.x, 0, v.z);
        if (glm::length(horizontal) > top) {
            horizontal = glm::normalize(horizontal) * top;
            rb->SetVelocity(horizontal + Vector3(0, v.y, 0));
        }
    }
    Vector3 after = rb->Velocity();
    speed = glm::length(Vector3(after.x, 0, after.z)) * 3.6f;
}

void VehicleController::Update() {
    // The rider leans into turns.
    float target = -inputs.steer * leanAngle * Math::Clamp01(speed / 40.f);
    leanNow = Math::MoveTowards(leanNow, target, Time::DeltaTime() * 60.f);
    if (GameObject* b = body.Get()) {
        Vector3 e = b->transform.LocalEulerAngles();
        b->transform.SetLocalEulerAngles(Vector3(e.x, e.y, leanNow));
    }
    if (AudioSource* sound = engineSound.Get()) {
        float share = Math::Clamp01(speed / std::max(1.f, maxspeed));
        sound->volume = engineRunning ? 0.12f + 0.45f * share : 0.f;
        sound->pitch = 0.7f + 0.9f * share;
    }
    if (ParticleSystem* flame = nitroEffect.Get()) {
        // Play is called only when the effect is idle, so holding nitro does not call it again
        // each frame.
        if (nitro && !flame->IsPlaying()) flame->Play();
    }
    bool braking = inputs.brake > 0.05f;
    if (!lightsFound) { // the lamps of a vehicle do not change after it is built
        for (VehicleLight* l : gameObject->GetComponentsInChildren<VehicleLight>(true))
            lights.push_back(l);
        lightsFound = true;
    }
    for (auto& ref : lights) {
        VehicleLight* light = ref.Get();
        if (!light) continue;
        switch (light->kind) {
        case VehicleLight::Kind::HeadLight:
            light->isOn = lowBeamHeadLightsOn || highBeamHeadLightsOn;
            break;
        case VehicleLight::Kind::BrakeLight:
            light->isOn = braking;
            break;
        // Lamps of other kinds keep whatever isOn was set elsewhere.
        default:
            break;
        }
    }
}

void VehicleController::OnDestroy() {
    Ref<VehicleController>& player = gameObject->GetEngine().Context().Registered<VehicleController>();
    // The slot is cleared only by its own holder, so destroying an old vehicle after a new one has
    // registered leaves the new player in place.
    if (player.Get() == this) player.Reset();
}

VehicleController* VehicleController::PlayerVehicle() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Context().Registered<VehicleController>().Get() : nullptr;
}

VehicleController* VehicleController::SpawnPlayerVehicle(const Prefab& prefab, const Vector3& position,
                                                         const Quaternion& rotation, bool registerAsPlayer,
                                                         bool controllable, bool engineRunning) {
    Engine& engine = Engine::Current();
    GameObject* object = engine.Instantiate(prefab, position, rotation);
    if (!object) return nullptr;
    auto* vehicle = object->GetComponent<VehicleController>();
    if (!vehicle) {
        Log::Error("the vehicle template '", prefab.Name(), "' has no VehicleController");
        return nullptr;
    }
    vehicle->canControl = controllable;
    vehicle->engineRunning = engineRunning;
    // Registering replaces any earlier player vehicle in the slot, which PlayerVehicle then
    // returns.
    if (registerAsPlayer) engine.Context().Registered<VehicleController>() = vehicle;
    return vehicle;
}

void VehicleController::SetControllable(VehicleController* vehicle, bool controllable) {
    if (!vehicle) {
        Log::Error("SetControllable: the vehicle is missing");
        return;
    }
    vehicle->canControl = controllable;
}

std::vector<GameObject*> VehicleController::ChangeWheels(VehicleController* vehicle,
                                                         const Prefab& wheelModel) {
    std::vector<GameObject*> fitted;
    if (!vehicle || !wheelModel) {
        Log::Error("ChangeWheels: the vehicle or the wheel model is missing");
        return fitted;
    }
    std::vector<Transform*> mounts;
    for (const Ref<GameObject>& mount : vehicle->wheelModelMounts)
        if (GameObject* m = mount.Get()) mounts.push_back(&m->transform);
    // Wheel colliders serve as mounts only when no listed mount is still alive, so a bike with two
    // mounts gets two models.
    if (mounts.empty())
        for (WheelCollider* w : vehicle->Wheels())
            if (w) mounts.push_back(w->transform);
    Engine& engine = vehicle->gameObject->GetEngine();
    for (Transform* mount : mounts) {
        for (Transform* child : mount->Children())
            if (child->gameObject->GetName() == "WheelModel") {
                child->gameObject->SetActive(false); // gone from this frame's picture already
                engine.Destroy(child->gameObject);
            }
        GameObject* model = engine.Instantiate(wheelModel, mount->Position(), mount->Rotation(), mount);
        if (!model) continue;
        // The next ChangeWheels finds the old model by this name. Without it, new wheels would
        // pile up on the old ones.
        model->SetName("WheelModel");
        fitted.push_back(model);
    }
    return fitted;
}

float VehicleController::MaxBoundsExtent(GameObject* object) {
    if (!object) return 0;
    auto renderers = object->GetComponentsInChildren<MeshRendererBase>(true);
    if (renderers.empty()) return 0;
    // Growth starts from a real box, so no default box can stretch the result towards a point away
    // from the object.
    Bounds b = renderers[0]->GetBounds();
    for (size_t i = 1; i < renderers.size(); ++i)
        b.Encapsulate(renderers[i]->GetBounds());
    return std::max({b.extents.x, b.extents.y, b.extents.z});
}
