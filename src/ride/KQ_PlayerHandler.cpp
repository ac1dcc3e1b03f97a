#include "ride/KQ_PlayerHandler.h"

#include "core/PrefKeys.h"
#include "core/TemplateSettings.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/RoadPool.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "ride/KQ_GamePlayHandler.h"

#include <cmath>

PR_DESCRIBE(KQ_PlayerHandler) {
    type.Operation("OnGameOver", &KQ_PlayerHandler::OnGameOver);
    type.Operation("CheckStatus", &KQ_PlayerHandler::CheckStatus);
}

bool KQ_PlayerHandler::gameStarted() const {
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    return ride && ride->gameStarted;
}

int KQ_PlayerHandler::Mode() const {
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    return ride ? static_cast<int>(ride->mode) : 0;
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
    roadPooling = gameObject->GetEngine().FindObjectOfType<RoadPool>();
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

    // 1-4: the crank turns with the stored speed, the pedals stay level, the feet follow the
    // pedals, the wheels spin with the vehicle (an amount per frame).
    if (GameObject* crank = pipe.Get()) crank->transform.Rotate(Vector3(1, 0, 0), speed * dt * 3.f);
    if (GameObject* p = leftPedal.Get()) p->transform.SetRotation(leftPedalRotation);
    if (GameObject* p = rightPedal.Get()) p->transform.SetRotation(rightPedalRotation);
    if (leftFootIK && leftFootIKPedal)
        leftFootIK->transform.SetPosition(leftFootIKPedal->transform.Position());
    if (rightFootIK && rightFootIKPedal)
        rightFootIK->transform.SetPosition(rightFootIKPedal->transform.Position());
    for (auto& wheel : wheelTransforms)
        if (GameObject* w = wheel.Get()) w->transform.Rotate(Vector3(1, 0, 0), vehicleSpeed / 20.f);

    // 5
    if (gameOver || !gameStarted()) return;
    PR_REQUIRE(vehicle, "KQ_PlayerHandler on '", gameObject->GetName(), "' has no vehicle controller");
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    int mode = Mode();
    float gainAt = static_cast<float>(minimumSpeedForGainScore());
    float highAt = static_cast<float>(minimumSpeedForHighSpeed());

    speed = vehicleSpeed; // 6
    Vector3 here = transform->Position();
    distance += Math::Distance(previousPosition, here) / 1000.f; // 7
    previousPosition = here;
    if (speed >= gainAt) score += vehicleSpeed * dt * 0.05f; // 8
    if (speed >= highAt) {                                   // 9
        highSpeedCurrent += dt;
        highSpeedTotal += dt;
    } else {
        highSpeedCurrent = 0;
    }
    if (speed >= highAt * 0.5f && here.x <= 0 && mode == 1) { // 10
        opposideDirectionCurrent += dt;
        opposideDirectionTotal += dt;
    } else {
        opposideDirectionCurrent = 0;
    }
    if (isMagnet && ride) // 11: the magnet empties in 15 s
        if (Image* gauge = ride->magnetImage.Get())
            gauge->SetFillAmount(gauge->fillAmount - dt * 0.06666667f);
    if (NOS) { // 12
        if (ride)
            if (Image* gauge = ride->NitroImage.Get())
                gauge->SetFillAmount(gauge->fillAmount - dt * 0.06666667f);
        score += 10;
    }
    if (speed >= gainAt && !NOS) score += vehicleSpeed * dt * 0.05f; // 13
    if (mode == 2) {                                                 // 14
        timeLeft -= dt;
        if (timeLeft < 0) {
            timeLeft = 0;
            OnGameOver(0);
        }
    }
    comboTime += dt; // 15
    if (mode == 3) { // 16
        if (speed > 80) {
            if (bombTriggered)
                bombHealth += dt * 5;
            else
                bombTriggered = true;
        } else if (bombTriggered) {
            bombHealth -= dt * 10;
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
    if (comboTime >= 2) combo = 0; // 17
    CheckStatus();                 // 18
}

void KQ_PlayerHandler::CheckStatus() {
    Rigidbody* rb = rigid.Get();
    if (!roadPooling || !rb || rb->isKinematic || !gameStarted()) return;
    Vector3 p = transform->Position();
    if (!(speed < 5 || std::fabs(p.x) > 10 || std::fabs(p.y) > 10)) return;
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
    r.bombMode = Mode() == 3;
    r.bombGauge = bombHealth / 100.f;
    r.lives = lives;
    return r;
}
