#pragma once
// Sits on the player's vehicle during a highway ride and owns the ride's running state: score,
// distance, speed copy, high-speed and against-the-traffic streaks, combo, the time-attack
// clock, the bomb gauge, lives and pickup flags. Every frame it turns the crank, pedals, feet
// goals and wheels, and while the ride runs it advances distance, score and the mode timers and
// checks that the vehicle is not stuck. It announces spawn, near miss, crash, respawn and death
// through five class-wide events.

#include "platform/engine/Engine.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/VehicleRider.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Biker;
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

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // What the vehicle takes from its rider, and what the dashboard shows.
    GameObject* RiderBody() const override { return body.Get(); }
    GameObject* Rider() const override { return biker.Get(); }
    ParticleSystem* NitroEffect() const override { return nitroPS.Get(); }
    DashboardReadout Readout() const override;
};
