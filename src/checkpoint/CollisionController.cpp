/*
 * Runs the player's crash cycle. OnCollisionEnter measures the impact and calls Dead, which
 * freezes the rider and the traffic, takes one life and starts Respawn. That routine waits, then
 * either ends the ride through GameManager or undoes what Dead did. The list in trafficVehicles
 * carries the frozen cars from one to the other.
 */
#include "checkpoint/CollisionController.h"

#include "checkpoint/GameManager.h"
#include "core/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeDrive.h"
#include "platform/bike/EngineAudio.h"
#include "platform/bike/RideControls.h"
#include "platform/bike/TrafficSpawner.h"
#include "platform/bike/TrafficVehicle.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

#include <string>

PR_DESCRIBE(CollisionController) {
    type.Operation("SpawnScorePrefab", &CollisionController::SpawnScorePrefab);
    type.Property("maxDead", &CollisionController::maxDead);
    type.Property("deadVelocity", &CollisionController::deadVelocity);
    type.Property("down", &CollisionController::IsDown);
}

namespace {
AudioSource* AddSource(GameObject* object, float volume) {
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0;
    source->volume = volume;
    return source;
}
// A missing source or clip simply means silence, so callers need no checks of their own.
void PlayOnce(AudioSource* source, const std::shared_ptr<AudioClip>& clip) {
    if (source && clip) source->PlayOneShot(clip);
}
void SetKinematic(GameObject* object, bool kinematic) {
    if (auto* rb = object ? object->GetComponent<Rigidbody>() : nullptr) rb->isKinematic = kinematic;
}
} // namespace

void CollisionController::Start() {
    Engine& engine = Engine::Current();
    manager = engine.FindObjectOfType<GameManager>();
    inputSystem = engine.FindObjectOfType<RideControls>();
    vehicleSpawner = engine.FindObjectOfType<TrafficSpawner>();
    collisionSource = AddSource(gameObject, 1);
    deadSource = AddSource(gameObject, 0.7f);
}

void CollisionController::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    // This is the speed between the two bodies, not the bike's own: riding at 20 into a car coming
    // at 15 gives 35, which is over the default deadVelocity of 30.
    float impact = glm::length(collision.relativeVelocity);
    if (other->CompareTag("Road")) {
        PlayOnce(collisionSource.Get(), collisionSound);
        if (impact > deadVelocity) Dead();
    } else if (other->CompareTag("Traffic Car")) {
        PlayOnce(collisionSource.Get(), collisionSound);
        if (impact > deadVelocity) Dead();
        // The struck car stops driving after a light hit as well as a hard one, and Respawn does
        // not switch it back on.
        if (auto* car = other->GetComponent<TrafficVehicle>()) car->SetEnabled(false);
    }
}

void CollisionController::Dead() {
    down = true;
    GameManager* m = manager.Get();
    if (m) {
        if (GameObject* h = m->healthImage.Get()) h->SetActive(true);
        ++m->deaths;
    }
    if (Animator* a = deadAnimation.Get()) a->SetBool("Dead", true);
    if (auto* drive = GetComponent<BikeDrive>()) drive->SetEnabled(false);
    SetKinematic(gameObject, true);
    if (auto* sound = GetComponent<EngineAudio>()) sound->SetVolume(0);
    // The life is taken here but judged only after the wait in Respawn. Starting from 3, the first
    // two falls leave 2 and 1 and the ride goes on; the third leaves 0 and ends it.
    --maxDead;
    PlayOnce(deadSource.Get(), deadSound);
    // The cars frozen now are remembered so that Respawn frees this same set. SetKinematic accepts
    // null, so an entry that no longer resolves is passed over.
    trafficVehicles.clear();
    for (GameObject* car : GameObject::FindGameObjectsWithTag("Traffic Car")) {
        trafficVehicles.push_back(car);
        SetKinematic(car, true);
    }
    if (TrafficSpawner* s = vehicleSpawner.Get()) s->SwitchOff();
    StartRoutine(Respawn());
}

Routine CollisionController::Respawn() {
    PlayOnce(collisionSource.Get(), collisionSound);
    GameObject* controls = inputSystem ? inputSystem->controlsParent.Get() : nullptr;
    if (controls) controls->SetActive(false);
    co_await WaitForSeconds(respawnTime);
    // Looked up again because the controls may have gone during the wait; the pointer from before
    // the co_await must not be reused.
    controls = inputSystem ? inputSystem->controlsParent.Get() : nullptr;
    if (controls) controls->SetActive(true);
    GameManager* m = manager.Get();
    // When the ride ends here the routine stops early, so down stays true and the bike and traffic
    // stay frozen behind the end panel.
    if (maxDead < 1) {
        if (m) m->EndGame();
        co_return;
    }
    Vector3 p = transform->Position();
    // Only x is reset. Height and distance along the track are kept, so a fall costs the rider no
    // ground.
    transform->SetPosition({0, p.y, p.z});
    if (m)
        if (GameObject* h = m->healthImage.Get()) h->SetActive(false);
    if (Animator* a = deadAnimation.Get()) a->SetBool("Dead", false);
    if (auto* sound = GetComponent<EngineAudio>())
        sound->SetVolume(PreferenceStore::Current().GetFloat(PrefKeys::FXVolume, 0) - 0.3f);
    if (auto* drive = GetComponent<BikeDrive>()) {
        drive->SetEnabled(true);
        drive->SetSpeedFactor(0);
    }
    SetKinematic(gameObject, false);
    for (const Ref<GameObject>& car : trafficVehicles)
        SetKinematic(car.Get(), false);
    if (TrafficSpawner* s = vehicleSpawner.Get()) s->SwitchOn();
    down = false;
}

void CollisionController::SpawnScorePrefab(int score) {
    if (!scorePrefab) return;
    GameObject* at = scorePosition.Get();
    // Without a scorePosition the popup appears at the bike itself. The plus sign follows the
    // number, so a payout of 186 reads "186 +".
    if (!at) at = gameObject;
    GameObject* popup =
        Engine::Current().Instantiate(scorePrefab, at->transform.Position(), at->transform.Rotation());
    if (!popup) return;
    if (auto* text = popup->GetComponentInChildren<Text>()) text->SetText(std::to_string(score) + " +");
}
