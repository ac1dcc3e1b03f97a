#include "ride/KQ_PlayerHandler.h"

#include "core/PrefKeys.h"
#include "core/TemplateSettings.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/Road_Poling.h"

#include <cmath>

PR_DESCRIBE(KQ_PlayerHandler) {
    type.Operation("OnGameOver", &KQ_PlayerHandler::OnGameOver);
    type.Operation("CheckStatus", &KQ_PlayerHandler::CheckStatus);
}

namespace {

using Mode = KQ_GamePlayHandler::Mode;

// Score per km/h and second, added once or twice a frame (see Update).
constexpr float kScoreRate = 0.05f;
// Nitro's bonus, a fixed amount per frame.
constexpr float kNitroScorePerFrame = 10;
// The magnet and nitro gauges double as their timers: each empties in 15 s.
constexpr float kGaugeDrainPerSecond = 0.06666667f;
// Bomb mode: above this speed the bomb is armed and its gauge refills; at or below it, it drains.
constexpr float kBombSafeSpeed = 80;
constexpr float kBombRefillPerSecond = 5;
constexpr float kBombDrainPerSecond = 10;
// A combo ends this many seconds after the last near miss.
constexpr float kComboTimeout = 2;
// The stuck check: slower than this (km/h), or this far (m) off the road's line or above or
// below it, and the vehicle is put back on the road.
constexpr float kStuckSpeed = 5;
constexpr float kOffRoad = 10;

// The ride's mode; one-way when there is no ride.
Mode RideMode() {
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    return ride ? ride->mode : Mode::OneWay;
}

} // namespace

bool KQ_PlayerHandler::gameStarted() const {
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    return ride && ride->gameStarted;
}

int KQ_PlayerHandler::minimumSpeedForGainScore() const {
    return TemplateSettings::Instance()._minimumSpeedForGainScore;
}
int KQ_PlayerHandler::minimumSpeedForHighSpeed() const {
    return TemplateSettings::Instance()._minimumSpeedForHighSpeed;
}

void KQ_PlayerHandler::Awake() {
    // Without a dashboard the ride never runs.
    if (!gameObject->GetEngine().FindObjectOfType<DashboardDisplay>()) {
        SetEnabled(false);
        return;
    }
    if (GameObject* b = biker.Get()) {
        bikerStartPos = b->transform.LocalPosition();
        bikerStartRot = b->transform.LocalRotation();
    }
    for (MeshRenderer* r : gameObject->GetComponentsInChildren<MeshRenderer>()) {
        meshRenderers.push_back(r);
        originalMaterialsMesh.push_back(r->GetMaterial());
    }
    for (SkinnedMeshRenderer* r : gameObject->GetComponentsInChildren<SkinnedMeshRenderer>()) {
        skinnedMeshRenderers.push_back(r);
        originalMaterialsSkinnedMesh.push_back(r->GetMaterial());
    }
    carController = gameObject->GetComponentInParent<VehicleController>();
    roadPooling = gameObject->GetEngine().FindObjectOfType<Road_Poling>();
    rigid = gameObject->GetComponent<Rigidbody>();
}

void KQ_PlayerHandler::OnEnable() {
    if (OnPlayerSpawned.HasListeners()) OnPlayerSpawned.Invoke(this);
    DashboardSource::Spawned().Invoke(this, this);
    VehicleController* vehicle = carController.Get();
    if (vehicle && !vehicle->engineRunning) vehicle->StartEngine();
}

void KQ_PlayerHandler::Start() {
    if (GameObject* p = leftPedal.Get()) leftPedalRotation = p->transform.Rotation();
    if (GameObject* p = rightPedal.Get()) rightPedalRotation = p->transform.Rotation();
}

void KQ_PlayerHandler::Update() {
    float dt = Time::DeltaTime();
    VehicleController* vehicle = carController.Get();
    float vehicleSpeed = vehicle ? vehicle->Speed() : 0.f;

    // The bike's moving parts, in every state. The crank turns with the stored speed (12 degrees
    // a second before the start, the last speed after game over); the pedals keep the rotation
    // they started with, so they stay level; the feet follow the pedals; the wheels spin with the
    // vehicle's speed by an amount per frame, not per second.
    if (GameObject* crank = pipe.Get()) crank->transform.Rotate(Vector3(1, 0, 0), speed * dt * 3.f);
    if (GameObject* p = leftPedal.Get()) p->transform.SetRotation(leftPedalRotation);
    if (GameObject* p = rightPedal.Get()) p->transform.SetRotation(rightPedalRotation);
    if (leftFootIK && leftFootIKPedal)
        leftFootIK->transform.SetPosition(leftFootIKPedal->transform.Position());
    if (rightFootIK && rightFootIKPedal)
        rightFootIK->transform.SetPosition(rightFootIKPedal->transform.Position());
    for (auto& wheel : wheelTransforms)
        if (GameObject* w = wheel.Get()) w->transform.Rotate(Vector3(1, 0, 0), vehicleSpeed / 20.f);

    // The rest runs only while the ride runs: after the start countdown, until game over.
    if (gameOver || !gameStarted()) return;
    PR_REQUIRE(vehicle, "KQ_PlayerHandler on '", gameObject->GetName(), "' has no vehicle controller");
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    Mode mode = RideMode();
    float gainAt = static_cast<float>(minimumSpeedForGainScore());
    float highAt = static_cast<float>(minimumSpeedForHighSpeed());

    speed = vehicleSpeed; // the copy that the dashboard, the bomb and the stuck check read
    // Kilometres in a straight line since the last running frame; the first one counts from the
    // origin, where previousPosition starts.
    Vector3 here = transform->Position();
    distance += Math::Distance(previousPosition, here) / 1000.f;
    previousPosition = here;
    // The score grows twice in a frame: here, and again below unless nitro is on. Without nitro
    // a ride earns 0.1 x speed a second; nitro swaps the second half for its bonus per frame.
    if (speed >= gainAt) score += vehicleSpeed * dt * kScoreRate;
    // The high-speed streak grows at or above the high speed and ends below it.
    if (speed >= highAt) {
        highSpeedCurrent += dt;
        highSpeedTotal += dt;
    } else {
        highSpeedCurrent = 0;
    }
    // Against the traffic: only with two-way traffic, on the oncoming half of the road (x <= 0),
    // at half the high speed or more.
    if (speed >= highAt * 0.5f && here.x <= 0 && mode == Mode::TwoWay) {
        opposideDirectionCurrent += dt;
        opposideDirectionTotal += dt;
    } else {
        opposideDirectionCurrent = 0;
    }
    if (isMagnet && ride)
        if (Image* gauge = ride->magnetImage.Get())
            gauge->SetFillAmount(gauge->fillAmount - dt * kGaugeDrainPerSecond);
    if (NOS) {
        if (ride)
            if (Image* gauge = ride->NitroImage.Get())
                gauge->SetFillAmount(gauge->fillAmount - dt * kGaugeDrainPerSecond);
        score += kNitroScorePerFrame;
    }
    if (speed >= gainAt && !NOS) score += vehicleSpeed * dt * kScoreRate; // the second half
    // Time attack: the ride ends in the frame the clock passes 0, which then reads exactly 0.
    if (mode == Mode::TimeAttack) {
        timeLeft -= dt;
        if (timeLeft < 0) {
            timeLeft = 0;
            OnGameOver(0);
        }
    }
    comboTime += dt;
    // Bomb: the first time the speed goes above the safe speed arms the bomb (without a refill
    // in that frame); once armed, the gauge refills above it and drains at or below it, and the
    // bomb goes off when the gauge is empty.
    if (mode == Mode::Bomb) {
        if (speed > kBombSafeSpeed) {
            if (bombTriggered)
                bombHealth += dt * kBombRefillPerSecond;
            else
                bombTriggered = true;
        } else if (bombTriggered) {
            bombHealth -= dt * kBombDrainPerSecond;
        }
        bombHealth = Math::Clamp(bombHealth, 0, 100);
        if (bombHealth <= 0 && !gameOver) {
            const Prefab& explosion = TemplateSettings::Instance().explosionEffect;
            if (explosion)
                gameObject->GetEngine().Instantiate(explosion, here, transform->Rotation());
            else
                Log::Error("the bomb went off but the settings have no explosion effect");
            if (Rigidbody* rb = rigid.Get()) rb->isKinematic = true;
            OnGameOver(0);
        }
    }
    if (comboTime >= kComboTimeout) combo = 0;
    CheckStatus();
}

void KQ_PlayerHandler::CheckStatus() {
    Rigidbody* rb = rigid.Get();
    if (!roadPooling || !rb || rb->isKinematic || !gameStarted()) return;
    Vector3 p = transform->Position();
    if (!(speed < kStuckSpeed || std::fabs(p.x) > kOffRoad || std::fabs(p.y) > kOffRoad)) return;
    // Stuck, fallen or off the road: put the vehicle back on the road a little ahead.
    Vector3 back(0, 2, p.z + 10);
    transform->SetPositionAndRotation(back, Math::Identity());
    rb->SetPosition(back);
    rb->SetRotation(Math::Identity());
    rb->SetAngularVelocity(Vector3(0.f));
    rb->SetVelocity(Vector3(0, 0, 20));
}

void KQ_PlayerHandler::FixedUpdate() {
    if (gameOver || !gameStarted()) return;
    // The near-miss rays arrive with the traffic.
}

void KQ_PlayerHandler::OnGameOver(float) {
    OnPlayerDied.Invoke(this);
    gameOver = true;
    if (VehicleController* v = carController.Get()) {
        v->canControl = false;
        v->engineRunning = false;
    }
}

DashboardReadout KQ_PlayerHandler::Readout() const {
    DashboardReadout r;
    r.score = score;
    r.speed = speed;
    r.distance = distance;
    r.highSpeedCurrent = highSpeedCurrent;
    r.opposideDirectionCurrent = opposideDirectionCurrent;
    r.timeLeft = timeLeft;
    r.combo = combo;
    r.coins = PreferenceStore::Current().GetInt(PrefKeys::Currency, 0);
    r.bombMode = RideMode() == Mode::Bomb;
    r.bombGauge = bombHealth / 100.f;
    r.lives = lives;
    return r;
}
