#include "ride/CarCamera.h"

#include "platform/audio/AudioListener.h"
#include "platform/engine/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "ride/KQ_GamePlayHandler.h"

#include <algorithm>

PR_DESCRIBE(CarCamera) {}

namespace {
// The opening glide: this long after the scene loads, at this pace along the road.
constexpr float kGlideSeconds = 1.5f;
constexpr float kGlideSpeed = 3;
constexpr float kBombDistance = 10;
// How quickly the camera turns to its riding pitch (share of the way per second).
constexpr float kTurnRate = 2;
} // namespace

void CarCamera::Start() {
    cam = gameObject->GetComponent<Camera>();
    transform->SetPositionAndRotation({2, 1, 55}, Math::Euler(0, -10, 0));
    if (AudioListener* own = gameObject->GetComponent<AudioListener>()) gameObject->GetEngine().Destroy(own);
    GameObject* ears = GameObject::Create("Audio Listener", transform);
    ears->transform.SetPosition(transform->Position());
    ears->AddComponent<AudioListener>();
    audioListener = ears;
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    if (ride && ride->mode == KQ_GamePlayHandler::Mode::Bomb) distance = kBombDistance;
}

void CarCamera::LateUpdate() {
    if (!playerCar) {
        // The vehicle is spawned by the ride; until it is, keep looking.
        if (VehicleController* vehicle = gameObject->GetEngine().FindObjectOfType<VehicleController>()) {
            playerCar = vehicle->gameObject;
            playerRigid = vehicle->gameObject->GetComponent<Rigidbody>();
        }
        return;
    }
    Rigidbody* own = playerCar->GetComponent<Rigidbody>();
    if (playerRigid.Get() != own) playerRigid = own;
    Chase();
    if (!cam) cam = gameObject->GetComponent<Camera>();
    float z = transform->Position().z;
    currentT = z - oldT;
    oldT = z;
}

void CarCamera::Chase() {
    float dt = Time::DeltaTime();
    GameObject* car = playerCar.Get();
    if (!car || !playerRigid || Time::TimeSinceLevelLoad() < kGlideSeconds) {
        transform->Translate({0, 0, kGlideSpeed * dt}, Transform::Space::World);
    } else {
        Quaternion riding = Math::Euler(rotation, 0, 0);
        transform->SetRotation(Math::Slerp(transform->Rotation(), riding, Math::Clamp01(kTurnRate * dt)));
        Vector3 at = car->transform.Position();
        Vector3 here = transform->Position();
        if (!gameover) {
            // Only the vehicle's x and z count: the camera keeps its height over bumps and jumps.
            Vector3 f = transform->Forward();
            transform->SetPosition({at.x - f.x * distance, height, at.z - f.z * distance});
        } else if (Time::TimeScale() >= 1) {
            // Drifts on at its last pace, never backward; stands still while the game is slowed.
            transform->SetPosition({0, here.y, here.z + std::max(currentT, 0.f)});
        }
    }
    if (GameObject* ears = audioListener.Get()) {
        Vector3 here = transform->Position();
        ears->transform.SetPosition({car ? car->transform.Position().x : here.x, here.y, here.z});
    }
}
