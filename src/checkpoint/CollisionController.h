#pragma once
// On the player's bike: a hard landing on the road or a hard hit against traffic kills the rider.
// While the rider is down all traffic stands frozen, no new traffic comes and the on-screen
// controls are hidden; after `respawnTime` the rider is put back on the track's centre line,
// or, with no deaths left, the ride ends. Also shows the score gates' payout popups.

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

#include <memory>
#include <vector>

class Animator;
class AudioClip;
class AudioSource;
class GameManager;
class RideControls;
class TrafficSpawner;

class CollisionController : public Component {
    PR_COMPONENT(CollisionController, Component)
public:
    std::shared_ptr<AudioClip> collisionSound;
    std::shared_ptr<AudioClip> deadSound;
    int maxDead = 3;
    float deadVelocity = 30;
    Ref<Animator> deadAnimation;
    float respawnTime = 3;
    Prefab scorePrefab;
    Ref<GameObject> scorePosition;

    void SpawnScorePrefab(int score);

    bool IsDown() const { return down; }
    AudioSource* CollisionSource() const { return collisionSource.Get(); }
    AudioSource* DeadSource() const { return deadSource.Get(); }

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void Dead();
    Routine Respawn();

    Ref<AudioSource> collisionSource;
    Ref<AudioSource> deadSource;
    Ref<GameManager> manager;
    Ref<TrafficSpawner> vehicleSpawner;
    Ref<RideControls> inputSystem;
    std::vector<Ref<GameObject>> trafficVehicles;
    bool down = false;
};
