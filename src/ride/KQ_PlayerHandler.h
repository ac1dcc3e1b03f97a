#pragma once
// Sits on the player's vehicle during a highway ride and owns the ride's running state: score,
// distance, speed copy, high-speed and against-the-traffic streaks, combo, the time-attack
// clock, the bomb gauge, lives and pickup flags. Every frame it turns the crank, pedals, feet
// goals and wheels, and while the ride runs it advances distance, score and the mode timers and
// checks that the vehicle is not stuck. Every physics step of a running ride it looks for traffic
// passed closely (near misses); it picks up what the road offers (coins, magnet, nitro, extra
// lives) and takes the hits (crash, respawn, death). It announces spawn, near miss, crash,
// respawn and death through five class-wide events.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/VehicleRider.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Biker;
class Collider;
class Material;
class MeshRenderer;
class ParticleSystem;
class Road_Poling;
class Rigidbody;
class SkinnedMeshRenderer;
class VehicleController;

class KQ_PlayerHandler : public Component, public VehicleRider, public DashboardSource {
    PR_COMPONENT(KQ_PlayerHandler, Component)
public:
    using PlayerEvent = Event<KQ_PlayerHandler*>;
    // Class-wide: one listener list per event, shared by every handler.
    static inline PlayerEvent OnPlayerSpawned;
    static inline Event<KQ_PlayerHandler*, int, int> OnNearMiss; // score, side: 0 left, 1 right, 2 centre
    static inline PlayerEvent OnPlayerDied;
    static inline PlayerEvent OnPlayerCrashed;
    static inline PlayerEvent OnPlayerRespawn;
    static inline Event<KQ_PlayerHandler*, int> OnCoinCollected; // the coins the pickup paid

    Ref<VehicleController> carController;
    Ref<Road_Poling> roadPooling;
    Ref<Rigidbody> rigid;
    bool lifeCollider = true;
    bool gameOver = false;
    float score = 0;
    float timeLeft = 100;
    int combo = 0;
    int maxCombo = 0;
    float speed = 4;
    float distance = 0;
    float highSpeedCurrent = 0;
    float highSpeedTotal = 0;
    float opposideDirectionCurrent = 0;
    float opposideDirectionTotal = 0;
    Ref<GameObject> pipe;
    Ref<GameObject> leftPedal, rightPedal;
    Ref<GameObject> leftFootIK, rightFootIK;
    Ref<GameObject> leftFootIKPedal, rightFootIKPedal;
    Quaternion leftPedalRotation{1, 0, 0, 0}, rightPedalRotation{1, 0, 0, 0};
    bool NOS = false;
    std::vector<Ref<MeshRenderer>> meshRenderers;
    std::vector<Ref<SkinnedMeshRenderer>> skinnedMeshRenderers;
    std::vector<std::shared_ptr<Material>> originalMaterialsMesh;
    std::vector<std::shared_ptr<Material>> originalMaterialsSkinnedMesh;
    std::shared_ptr<Material> transparentMaterial;
    bool LifeBool = true;
    Vector3 previousPosition{0.f};
    std::optional<std::string> currentTrafficCarNameLeft, currentTrafficCarNameRight;
    int nearMisses = 0;
    float comboTime = 0;
    bool bombTriggered = false;
    float bombHealth = 100;
    Ref<GameObject> CoinChild;
    Ref<GameObject> body;
    Ref<GameObject> biker;
    Ref<ParticleSystem> nitroPS;
    Vector3 bikerStartPos{0.f};
    Quaternion bikerStartRot{1, 0, 0, 0};
    std::vector<Ref<GameObject>> wheelTransforms;
    int lives = 3;
    bool isMagnet = false;
    Ref<GameObject> magnetObj;
    Ref<Biker> _bikerScript;
    Vector3 coinpos{0.f};
    float wait = 0.25f;
    Ref<GameObject> colliderObject;

    bool gameStarted() const;
    int minimumSpeedForGainScore() const;
    int minimumSpeedForHighSpeed() const;

    void OnGameOver(float delayTime);
    void CheckStatus();
    // The two side rays and the high-beam ray of one physics step.
    void CheckNearMiss();
    // Puts the bike back 20 units behind the crash, rider in the saddle, blinking.
    void Respawn();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    // What the vehicle takes from its rider, and what the dashboard shows.
    GameObject* RiderBody() const override { return body.Get(); }
    GameObject* Rider() const override { return biker.Get(); }
    ParticleSystem* NitroEffect() const override { return nitroPS.Get(); }
    DashboardReadout Readout() const override;

private:
    void ScoreNearMiss(int side);
    void PickMagnet(GameObject* pickup);
    void PickLife(GameObject* pickup);
    void PickNitro(GameObject* pickup);
    void CollectCoin(GameObject* coin);

    Routine DisableMagnetText(Ref<GameObject> pickup);
    Routine DisableMagnet(Ref<GameObject> pickup);
    Routine DisableNitroText(Ref<GameObject> pickup);
    Routine DisableNitro(Ref<GameObject> pickup);
    Routine NosBool(int pickup);
    Routine EnableCoin(Ref<GameObject> pickup);
    Routine MoveCoinsToMyPosition(Ref<GameObject> coin);
    Routine CoinPosSet(Ref<GameObject> coin, Vector3 localPosition);
    Routine AnimateMesh();

    // The nitro boost's +50 is on the top speed (added by the first pickup of a boost, taken
    // off by the boost's end), and the number of the latest nitro pickup: only its NosBool
    // ends the nitro scoring, so a later pickup keeps the gauge draining to its own end.
    bool topSpeedRaised = false;
    int nitroPickups = 0;
    // Coins on their way to the magnet: each is pulled, and paid, once.
    std::vector<Ref<GameObject>> pulledCoins;
};
