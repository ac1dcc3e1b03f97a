#include "ride/KQ_PlayerHandler.h"

#include "core/PrefKeys.h"
#include "core/TemplateSettings.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "ride/Biker.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/PickupTags.h"
#include "ride/Road_Poling.h"

#include <algorithm>
#include <cmath>

PR_DESCRIBE(KQ_PlayerHandler) {
    type.Operation("OnGameOver", &KQ_PlayerHandler::OnGameOver);
    type.Operation("CheckStatus", &KQ_PlayerHandler::CheckStatus);
    type.Operation("CheckNearMiss", &KQ_PlayerHandler::CheckNearMiss);
    type.Operation("Respawn", &KQ_PlayerHandler::Respawn);
    type.Property("score", &KQ_PlayerHandler::score);
    type.Property("distance", &KQ_PlayerHandler::distance);
    type.Property("speed", &KQ_PlayerHandler::speed);
    type.Property("lives", &KQ_PlayerHandler::lives);
    type.Property("combo", &KQ_PlayerHandler::combo);
    type.Property("maxCombo", &KQ_PlayerHandler::maxCombo);
    type.Property("comboTime", &KQ_PlayerHandler::comboTime);
    type.Property("nearMisses", &KQ_PlayerHandler::nearMisses);
    type.Property("NOS", &KQ_PlayerHandler::NOS);
    type.Property("isMagnet", &KQ_PlayerHandler::isMagnet);
    type.Property("bombHealth", &KQ_PlayerHandler::bombHealth);
    type.Property("bombTriggered", &KQ_PlayerHandler::bombTriggered);
    type.Property("gameOver", &KQ_PlayerHandler::gameOver);
    type.Property("gameStarted", &KQ_PlayerHandler::gameStarted);
    type.Property("timeLeft", &KQ_PlayerHandler::timeLeft);
    type.Property("highSpeedCurrent", &KQ_PlayerHandler::highSpeedCurrent);
    type.Property("highSpeedTotal", &KQ_PlayerHandler::highSpeedTotal);
    type.Property("opposideDirectionCurrent", &KQ_PlayerHandler::opposideDirectionCurrent);
    type.Property("opposideDirectionTotal", &KQ_PlayerHandler::opposideDirectionTotal);
    type.Property("lifeCollider", &KQ_PlayerHandler::lifeCollider);
    type.Property("LifeBool", &KQ_PlayerHandler::LifeBool);
    type.Property("previousPosition", &KQ_PlayerHandler::previousPosition);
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

// Near misses: the side rays reach this far, the high-beam ray this far ahead.
constexpr float kSideRay = 2;
constexpr float kAheadRay = 40;
// The bonus of a near miss grows with the combo, from 100 up to 2000.
constexpr float kComboDivisor = 1.5f;
constexpr float kMinBonusFactor = 1, kMaxBonusFactor = 20, kBonusUnit = 100;
// Pickups.
constexpr int kCoinValue = 5;
constexpr float kCaptionSeconds = 2;     // magnet and nitro captions, and a hidden pickup's return
constexpr float kBoostCheckSeconds = 14; // when the magnet or the nitro boost may end
constexpr float kNosSeconds = 15;        // nitro scoring
constexpr float kCoinReturnSeconds = 5;  // a pulled coin goes back where it lay
constexpr float kGaugeRunDown = 0.1f;    // a gauge at or below this has run down
constexpr float kNitroTopSpeed = 50;     // km/h
constexpr float kMagnetPullSpeed = 100;  // units per second
constexpr float kMagnetReach = 2;        // a pulled coin within this distance is collected
constexpr int kMaxLives = 3;
// Crashes.
constexpr float kRespawnDelay = 0.3f;
constexpr float kRespawnBack = 20;
constexpr int kBlinkCycles = 5;
constexpr float kBombDamagePerImpact = 0.5f; // gauge per m/s of impact

// The ride's mode; one-way when there is no ride.
Mode RideMode() {
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    return ride ? ride->mode : Mode::OneWay;
}

// A part of the ride that the pickups and crashes use. Missing, it is named once in the error
// log and the rest of the pickup or crash goes on without it.
struct RidePart {
    explicit RidePart(const char* partName) : name(partName) {}
    const char* name;
    Log::OnceSite reported;
};
RidePart kMagnetGauge{"magnet gauge"}, kNitroGauge{"nitro gauge"}, kMagnetCaption{"magnet caption"},
    kNitroCaption{"nitro caption"}, kCoinEffect{"coin effect"}, kCoinEffectAnimator{"coin effect animator"},
    kLifeEffect{"life effect"}, kNitroEffect{"nitro effect"}, kCoinSound{"coin sound"},
    kHeartSound{"heart sound"}, kCrashSound{"crash sound"}, kPickupSound{"pickup sound"},
    kNitroSound{"nitro sound"}, kHeartImage{"heart image"}, kHeartOn{"heart-on picture"},
    kHeartOff{"heart-off picture"}, kMagnetObject{"magnet object on the bike"},
    kSeeThrough{"see-through material for the respawn blink"}, kRiderSeat{"bike body to seat the rider on"};

bool Missing(RidePart& part, const std::string& detail = {}) {
    if (part.reported.First()) Log::Error("the ride has no ", part.name, detail, "; it goes on without it");
    return true;
}

template <typename T> T* Find(Ref<T> KQ_GamePlayHandler::*member, RidePart& part) {
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    if (T* found = ride ? (ride->*member).Get() : nullptr) return found;
    Missing(part);
    return nullptr;
}

void Play(Ref<AudioSource> KQ_GamePlayHandler::*member, RidePart& part) {
    if (AudioSource* sound = Find(member, part)) sound->Play();
}

// A gauge and the panel it sits on.
void ShowGauge(Image* gauge) {
    if (!gauge) return;
    gauge->SetFillAmount(1);
    if (GameObject* panel = gauge->gameObject->Parent()) panel->SetActive(true);
}
void HideGaugePanel(Image* gauge) {
    if (gauge)
        if (GameObject* panel = gauge->gameObject->Parent()) panel->SetActive(false);
}
// Without a gauge a boost ends on time, as if the gauge had run down.
float FillOf(Image* gauge) {
    return gauge ? gauge->fillAmount : 0.f;
}

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The heart at `index` shows `picture`.
void ShowHeart(int index, std::shared_ptr<Sprite> KQ_GamePlayHandler::*picture, RidePart& pictureName) {
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    Image* heart = nullptr;
    if (ride && index >= 0 && index < static_cast<int>(ride->lifes.size()))
        heart = ride->lifes[static_cast<size_t>(index)].Get();
    if (!heart) {
        Missing(kHeartImage, " at index " + std::to_string(index));
        return;
    }
    if (!(ride->*picture)) {
        Missing(pictureName);
        return;
    }
    heart->sprite = ride->*picture;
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
    CheckNearMiss();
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

// --- Near misses -------------------------------------------------------------------------------

void KQ_PlayerHandler::CheckNearMiss() {
    VehicleController* vehicle = carController.Get();
    if (!vehicle) return; // Update names the missing controller
    GameObject* centre = vehicle->COM.Get();
    PR_REQUIRE(centre, "the vehicle '", gameObject->GetName(),
               "' has no centre-of-mass point: no near misses");
    // The rays start at the centre of mass, to the bike's own sides and ahead, and see traffic
    // only. A trigger (a car's look-ahead volume) is no car.
    Vector3 from = centre->transform.Position();
    Vector3 right = transform->Right();
    int traffic = TemplateSettings::Instance().trafficCarsLayer;
    float gainAt = static_cast<float>(minimumSpeedForGainScore());
    struct Side {
        Vector3 direction;
        std::optional<std::string>* tracked;
        int side;
    };
    // Left first: its near miss, event included, is over before the right ray is cast.
    for (Side s :
         {Side{-right, &currentTrafficCarNameLeft, 0}, Side{right, &currentTrafficCarNameRight, 1}}) {
        RaycastHit hit;
        if (Physics::Raycast(from, s.direction, hit, kSideRay, traffic) && !hit.collider->isTrigger) {
            *s.tracked = hit.gameObject->GetName();
            continue;
        }
        // The car beside us is gone: passed.
        if (s.tracked->has_value() && speed > gainAt) ScoreNearMiss(s.side);
        s.tracked->reset();
    }
    // With the high beams on, the car ahead makes way. (Without them the ray would change
    // nothing, so it is not cast.)
    RaycastHit ahead;
    if (vehicle->highBeamHeadLightsOn &&
        Physics::Raycast(from, transform->Forward(), ahead, kAheadRay, traffic) &&
        !ahead.collider->isTrigger) {
        GameObject* car = ahead.transform ? ahead.transform->gameObject : ahead.gameObject;
        car->SendMessage("ChangeLines", {}, false); // an obstacle that cannot change lanes ignores it
    }
}

void KQ_PlayerHandler::ScoreNearMiss(int side) {
    ++nearMisses;
    comboTime = 0;
    ++combo;
    if (combo >= maxCombo) maxCombo = combo;
    float bonus =
        Math::Clamp(static_cast<float>(combo) / kComboDivisor, kMinBonusFactor, kMaxBonusFactor) * kBonusUnit;
    score += bonus;
    OnNearMiss.Invoke(this, static_cast<int>(bonus), side); // toward zero
}

// --- Pickups -----------------------------------------------------------------------------------

void KQ_PlayerHandler::OnTriggerEnter(Collider& other) {
    GameObject* pickup = other.gameObject;
    // A pickup that touched two of the bike's volumes in one step was taken by the first.
    if (!pickup || !pickup->ActiveInHierarchy()) return;
    if (pickup->CompareTag(PickupTags::Magnet)) {
        PickMagnet(pickup);
    } else if (pickup->CompareTag(PickupTags::Life)) {
        if (LifeBool) PickLife(pickup);
    } else if (pickup->CompareTag(PickupTags::Nitro)) {
        PickNitro(pickup);
    } else if (pickup->CompareTag(PickupTags::Coin)) {
        if (!isMagnet) {
            CollectCoin(pickup);
            return;
        }
        std::erase_if(pulledCoins, [](const Ref<GameObject>& c) { return !c; });
        if (std::find(pulledCoins.begin(), pulledCoins.end(), Ref<GameObject>(pickup)) != pulledCoins.end())
            return; // on its way already
        pulledCoins.emplace_back(pickup);
        StartRoutine(MoveCoinsToMyPosition(pickup));
    }
}

void KQ_PlayerHandler::PickMagnet(GameObject* pickup) {
    Image* gauge = Find(&KQ_GamePlayHandler::magnetImage, kMagnetGauge);
    ShowGauge(gauge);
    if (GameObject* caption = Find(&KQ_GamePlayHandler::magnetText, kMagnetCaption)) caption->SetActive(true);
    Play(&KQ_GamePlayHandler::PicUpAudioSource, kPickupSound);
    isMagnet = true;
    if (GameObject* magnet = magnetObj.Get())
        magnet->SetActive(true);
    else
        Missing(kMagnetObject);
    pickup->SetActive(false);
    StartRoutine(DisableMagnetText(pickup));
    StartRoutine(DisableMagnet(pickup));
}

Routine KQ_PlayerHandler::DisableMagnetText(Ref<GameObject> pickup) {
    co_await WaitForSeconds(kCaptionSeconds);
    SetActive(Find(&KQ_GamePlayHandler::magnetText, kMagnetCaption), false);
    SetActive(pickup.Get(), true);
}

Routine KQ_PlayerHandler::DisableMagnet(Ref<GameObject> pickup) {
    co_await WaitForSeconds(kBoostCheckSeconds);
    Image* gauge = Find(&KQ_GamePlayHandler::magnetImage, kMagnetGauge);
    float fill = FillOf(gauge);
    Log::Plain("  wed ::: : : ", fill);
    // A later magnet refilled the gauge: its own check ends the magnet.
    if (fill > kGaugeRunDown) co_return;
    HideGaugePanel(gauge);
    SetActive(magnetObj.Get(), false);
    SetActive(pickup.Get(), true);
    isMagnet = false;
    if (gauge) gauge->SetFillAmount(1);
}

void KQ_PlayerHandler::PickLife(GameObject* pickup) {
    Play(&KQ_GamePlayHandler::HeartAudioSource, kHeartSound);
    if (ParticleSystem* effect = Find(&KQ_GamePlayHandler::lifeParticle, kLifeEffect)) effect->Play();
    pickup->SetActive(false);
    StartRoutine(EnableCoin(pickup));
    if (lives < kMaxLives) {
        ShowHeart(lives, &KQ_GamePlayHandler::heartOn, kHeartOn);
        ++lives;
    }
}

void KQ_PlayerHandler::PickNitro(GameObject* pickup) {
    Log::Error("Nitro_Cylinder Pick");
    pickup->SetActive(false);
    ShowGauge(Find(&KQ_GamePlayHandler::NitroImage, kNitroGauge));
    Play(&KQ_GamePlayHandler::PicUpAudioSource, kPickupSound);
    Play(&KQ_GamePlayHandler::NitroAudioSource, kNitroSound);
    if (VehicleController* vehicle = carController.Get()) {
        vehicle->nitro = true;
        // One boost raises the top speed once, however many cylinders it takes on the way.
        if (!topSpeedRaised) {
            vehicle->maxspeed += kNitroTopSpeed;
            topSpeedRaised = true;
        }
    }
    SetActive(Find(&KQ_GamePlayHandler::nitroText, kNitroCaption), true);
    StartRoutine(DisableNitroText(pickup));
    StartRoutine(DisableNitro(pickup));
    if (ParticleSystem* effect = Find(&KQ_GamePlayHandler::nitroParticle, kNitroEffect)) effect->Play();
    NOS = true;
    StartRoutine(NosBool(++nitroPickups));
}

Routine KQ_PlayerHandler::DisableNitroText(Ref<GameObject> pickup) {
    co_await WaitForSeconds(kCaptionSeconds);
    SetActive(Find(&KQ_GamePlayHandler::nitroText, kNitroCaption), false);
    SetActive(pickup.Get(), true);
}

Routine KQ_PlayerHandler::DisableNitro(Ref<GameObject>) {
    co_await WaitForSeconds(kBoostCheckSeconds);
    Image* gauge = Find(&KQ_GamePlayHandler::NitroImage, kNitroGauge);
    float fill = FillOf(gauge);
    Log::Error(" wsedh qwre dfd ", fill);
    if (fill > kGaugeRunDown) co_return;
    HideGaugePanel(gauge);
    if (VehicleController* current = VehicleController::PlayerVehicle())
        if (ParticleSystem* flame = current->nitroEffect.Get()) flame->Stop();
    if (AudioSource* sound = Find(&KQ_GamePlayHandler::NitroAudioSource, kNitroSound)) sound->Stop();
    if (VehicleController* vehicle = carController.Get()) {
        vehicle->nitro = false;
        if (topSpeedRaised) vehicle->maxspeed -= kNitroTopSpeed;
    }
    topSpeedRaised = false;
    if (gauge) gauge->SetFillAmount(1);
}

Routine KQ_PlayerHandler::NosBool(int pickup) {
    co_await WaitForSeconds(kNosSeconds);
    // A later cylinder refilled the gauge; its own NosBool ends the nitro scoring, so that the
    // gauge keeps draining down to that boost's end.
    if (pickup != nitroPickups) co_return;
    if (ParticleSystem* effect = Find(&KQ_GamePlayHandler::nitroParticle, kNitroEffect)) effect->Stop();
    NOS = false;
}

Routine KQ_PlayerHandler::EnableCoin(Ref<GameObject> pickup) {
    co_await WaitForSeconds(kCaptionSeconds);
    SetActive(pickup.Get(), true);
}

void KQ_PlayerHandler::CollectCoin(GameObject* coin) {
    Play(&KQ_GamePlayHandler::CoinAudioSource, kCoinSound);
    PreferenceStore::Current().AddInt(PrefKeys::Currency, kCoinValue);
    OnCoinCollected.Invoke(this, kCoinValue);
    if (ParticleSystem* effect = Find(&KQ_GamePlayHandler::coinParticle, kCoinEffect)) {
        effect->Play();
        if (Animator* animator = effect->gameObject->GetComponent<Animator>())
            animator->Rebind(); // its animation starts again
        else
            Missing(kCoinEffectAnimator);
    }
    coin->SetActive(false);
    StartRoutine(EnableCoin(coin));
}

Routine KQ_PlayerHandler::MoveCoinsToMyPosition(Ref<GameObject> coin) {
    if (!coin) co_return;
    Vector3 home = coin->transform.LocalPosition();
    coinpos = home;
    // Pulled toward the rider until within reach; the first look is at once.
    for (;;) {
        GameObject* c = coin.Get();
        if (!c) co_return;
        Vector3 here = transform->Position();
        Vector3 at = c->transform.Position();
        if (Math::Distance(at, here) <= kMagnetReach) break;
        c->transform.SetPosition(Math::MoveTowards(at, here, kMagnetPullSpeed * Time::DeltaTime()));
        co_await NextFrame();
    }
    std::erase_if(pulledCoins, [&](const Ref<GameObject>& c) { return !c || c == coin; });
    CollectCoin(coin.Get());
    StartRoutine(CoinPosSet(coin, home));
}

Routine KQ_PlayerHandler::CoinPosSet(Ref<GameObject> coin, Vector3 localPosition) {
    co_await WaitForSeconds(kCoinReturnSeconds);
    if (GameObject* c = coin.Get()) {
        c->SetActive(true);
        c->transform.SetLocalPosition(localPosition);
    }
}

// --- Crashes -----------------------------------------------------------------------------------

void KQ_PlayerHandler::OnCollisionEnter(const Collision& collision) {
    // Once the ride is over a contact changes nothing; another death would pay the results again.
    if (gameOver || collision.contacts.empty()) return;
    const TemplateSettings& settings = TemplateSettings::Instance();
    float threshold = static_cast<float>(settings._minimumCollisionForGameOver);
    // The impact as the contact normals see it: whole for a side hit, falling as the normals
    // turn toward the bike's up axis (landing on the road, driving over a kerb).
    Vector3 v = collision.relativeVelocity;
    Vector3 up = transform->Up();
    Vector3 first = collision.contacts.front().normal, last = collision.contacts.back().normal;
    Vector3 impact = v * (1.f - (std::fabs(glm::dot(up, last)) + std::fabs(glm::dot(up, first))));
    if (std::fabs(glm::dot(last, impact)) < threshold && std::fabs(glm::dot(first, impact)) < threshold)
        return;
    combo = 0;
    float hit = glm::length(v);
    if (hit < threshold) return;
    GameObject* other = collision.gameObject;
    if (!other || !PhysicsLayers::InRange(other->layer) ||
        static_cast<int32_t>(1u << other->layer) != settings.trafficCarsLayer)
        return;
    if (RideMode() == Mode::Bomb) {
        bombHealth -= hit * kBombDamagePerImpact; // clamped, and maybe set off, by the next frame
        return;
    }
    // One life per crash: the hits until the respawn take none.
    if (lifeCollider) {
        lifeCollider = false;
        --lives;
        Play(&KQ_GamePlayHandler::CrachAudioSource, kCrashSound);
    }
    Biker* rider = _bikerScript.Get();
    if (rider) rider->DisableRagdoll(true);
    if (lives > 0) {
        OnPlayerCrashed.Invoke(this);
        int respawnLayer = LayerMask::NameToLayer("Respawn");
        if (GameObject* c = colliderObject.Get(); c && respawnLayer >= 0) c->layer = respawnLayer;
        // The rider tumbles off where it is.
        if (GameObject* b = biker.Get()) b->transform.SetParent(nullptr, true);
        if (rider) rider->isCrashed = true;
        ShowHeart(lives, &KQ_GamePlayHandler::heartOff, kHeartOff);
        Invoke("Respawn", kRespawnDelay);
        return;
    }
    if (GameObject* b = biker.Get())
        if (Animator* animator = b->GetComponent<Animator>()) animator->SetEnabled(false);
    if (VehicleController* vehicle = carController.Get()) {
        vehicle->SetEnabled(false);
        for (WheelCollider* wheel : vehicle->Wheels())
            if (wheel) wheel->gameObject->SetActive(false);
    }
    OnGameOver(0);
}

void KQ_PlayerHandler::Respawn() {
    Biker* rider = _bikerScript.Get();
    if (rider) rider->DisableRagdoll(false);
    LifeBool = true;
    lifeCollider = true;
    // Back along the bike's own axis; it keeps its speed.
    transform->Translate(Vector3(0, 0, -kRespawnBack), Transform::Space::Self);
    if (GameObject* b = biker.Get()) {
        if (Animator* animator = b->GetComponent<Animator>()) animator->SetEnabled(true);
        if (GameObject* seat = body.Get())
            b->transform.SetParent(&seat->transform, true);
        else
            Missing(kRiderSeat);
        if (rider) rider->isCrashed = false;
        b->transform.SetLocalPosition(bikerStartPos);
        b->transform.SetLocalRotation(bikerStartRot);
    }
    OnPlayerRespawn.Invoke(this);
    StartRoutine(AnimateMesh());
}

Routine KQ_PlayerHandler::AnimateMesh() {
    // See-through and back every `wait` seconds, five times, then solid for the traffic again.
    for (int cycle = 0; cycle < kBlinkCycles; ++cycle) {
        if (transparentMaterial) {
            for (auto& r : meshRenderers)
                if (MeshRenderer* m = r.Get()) m->SetMaterial(transparentMaterial);
            for (auto& r : skinnedMeshRenderers)
                if (SkinnedMeshRenderer* m = r.Get()) m->SetMaterial(transparentMaterial);
        } else {
            Missing(kSeeThrough);
        }
        co_await WaitForSeconds(wait);
        for (size_t i = 0; i < meshRenderers.size() && i < originalMaterialsMesh.size(); ++i)
            if (MeshRenderer* m = meshRenderers[i].Get()) m->SetMaterial(originalMaterialsMesh[i]);
        for (size_t i = 0; i < skinnedMeshRenderers.size() && i < originalMaterialsSkinnedMesh.size(); ++i)
            if (SkinnedMeshRenderer* m = skinnedMeshRenderers[i].Get())
                m->SetMaterial(originalMaterialsSkinnedMesh[i]);
        co_await WaitForSeconds(wait);
    }
    int defaultLayer = LayerMask::NameToLayer("Default");
    if (GameObject* c = colliderObject.Get(); c && defaultLayer >= 0) c->layer = defaultLayer;
}
