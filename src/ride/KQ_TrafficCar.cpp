/*
 * Drives one traffic car: it keeps a gap to the car ahead, changes lanes now and then, works its
 * lamps and stops after a contact. OnTriggerStay measures the gap into distance, FixedUpdate turns
 * that into desiredSpeed and blends the body's velocity toward it, and Update uses the same speed
 * to spin the wheels. ChangeLines only records a wish in changingLines; SteerIntoLane carries it
 * out over many physics steps by setting steeringAngle, which the next step applies. A contact
 * sets immobilized, and OnReAligned is what clears it and starts the car afresh.
 */
#include "ride/KQ_TrafficCar.h"

#include "core/TemplateSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceFactory.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_TrafficPooling.h"

#include <bit>
#include <cmath>

PR_DESCRIBE(KQ_TrafficCar) {
    // Start schedules ChangeLines and SpeedUp by these same strings, so a renamed operation has to
    // change in both places.
    type.Operation("ChangeLines", &KQ_TrafficCar::ChangeLines);
    type.Operation("SpeedUp", &KQ_TrafficCar::SpeedUp);
    type.Operation("OnReAligned", &KQ_TrafficCar::OnReAligned);
}

namespace {

using Mode = KQ_GamePlayHandler::Mode;

// The gap that counts as nobody ahead, and the gaps between which the speed goes from nothing
// to full: stopped at 10 or less, full speed at 60 or more.
constexpr float kNoCarAhead = 50;
constexpr float kStopGap = 10;
constexpr float kFullSpeedSpan = 50;
// The car ahead is forgotten this often; the look-ahead volume sees it again if it is still there.
constexpr float kSpeedUpEvery = 4;
// Lane changes start every 15 to 44 s (whole seconds).
constexpr int kChangeEarliest = 15, kChangeLatest = 44;
// A lane change steers this far off the road's line and ends this close to the new lane.
constexpr float kChangeSteerDegrees = 5;
constexpr float kLaneReached = 0.5f;
// Indicators blink once a second, lit for the first half.
constexpr float kBlinkPeriod = 1, kBlinkLit = 0.5f;
// Lamps fade toward their target at this rate; tail lamps glow this much with the headlamps on.
constexpr float kLampFade = 10;
constexpr float kTailGlow = 0.3f;
constexpr float kWheelDegreesPerMetre = 20;
// A contact this soon after being placed does not stop the car.
constexpr float kSpawnProtection = 0.5f;

// Sides are told apart by the sign of the lamp's local x. A lamp at exactly x = 0 belongs to
// neither side and lights only with All.
bool LampIsOnSide(const Light& lamp, KQ_TrafficCar::SignalsOn side) {
    float x = lamp.transform->LocalPosition().x;
    switch (side) {
    case KQ_TrafficCar::SignalsOn::All:
        return true;
    case KQ_TrafficCar::SignalsOn::Left:
        return x < 0;
    case KQ_TrafficCar::SignalsOn::Right:
        return x > 0;
    case KQ_TrafficCar::SignalsOn::Off:
        break;
    }
    return false;
}

void SetLayerRecursively(GameObject& o, int layer) {
    o.layer = layer;
    for (Transform* child : o.transform.Children())
        SetLayerRecursively(*child->gameObject, layer);
}

} // namespace

// Turns the settings' layer mask into a layer index: a mask of 256 has only bit 8 set, so the
// layer is 8. An empty mask or one with several bits names no single layer and falls back to
// PhysicsLayers::TrafficCar.
int KQ_TrafficCar::TrafficLayer() {
    auto mask = static_cast<uint32_t>(TemplateSettings::Instance().trafficCarsLayer);
    PR_REQUIRE_OR(std::has_single_bit(mask), return PhysicsLayers::TrafficCar,
                  "the settings' traffic-car layer mask ", mask, " does not name one layer; using layer ",
                  PhysicsLayers::TrafficCar);
    return std::countr_zero(mask);
}

// Looked up on first use and then kept; while nothing is found, each call tries again. The result
// can be null, so callers test it.
KQ_GamePlayHandler* KQ_TrafficCar::GamePlayHandler() {
    if (!KQ_GamePlayHandlerInstance) KQ_GamePlayHandlerInstance = KQ_GamePlayHandler::Instance();
    return KQ_GamePlayHandlerInstance.Get();
}

KQ_TrafficPooling* KQ_TrafficCar::Pool() {
    if (!KQ_TrafficPoolingInstance) KQ_TrafficPoolingInstance = KQ_TrafficPooling::Instance();
    return KQ_TrafficPoolingInstance.Get();
}

// ---- creation -----------------------------------------------------------------------------------

void KQ_TrafficCar::Awake() {
    rigid = gameObject->GetComponent<Rigidbody>();
    if (Rigidbody* rb = rigid.Get()) {
        rb->drag = 1;
        rb->angularDrag = 4;
        rb->maxAngularVelocity = 2.5f;
    } else {
        Log::Error("traffic car '", gameObject->GetName(), "' has no rigid body: it will not drive");
    }
    // The lamps are glows: they light nothing.
    for (Light* lamp : gameObject->GetComponentsInChildren<Light>(true)) {
        lamp->renderMode = LightRenderMode::ForceVertex;
        lamp->cullingMask = 0;
    }
    distance = kNoCarAhead;
    // Must come before CreateLookAheadVolume, which needs this box for its size and adds a second
    // BoxCollider below the car that the same search could find.
    if (!bodyCollider) bodyCollider = gameObject->GetComponentInChildren<BoxCollider>(true);
    CreateLookAheadVolume();

    KQ_GamePlayHandler* ride = GamePlayHandler();
    // Decided once, at creation. Without a ride handler the headlamps stay off.
    headlightsOn = ride && (ride->dayOrNight == KQ_GamePlayHandler::DayOrNight::Night ||
                            ride->dayOrNight == KQ_GamePlayHandler::DayOrNight::Rainy);

    CreateEngineSound();

    if (Rigidbody* rb = rigid.Get())
        rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationZ;
    // Keeps the configured speed as the base for OnReAligned, which overwrites maximumSpeed with a
    // random value.
    _maximumSpeed = maximumSpeed;

    // The volume is already a child by now, so the recursive call gives it the traffic layer too;
    // its own layer has to be set afterwards.
    SetLayerRecursively(*gameObject, TrafficLayer());
    if (BoxCollider* volume = triggerCollider.Get())
        volume->gameObject->layer = PhysicsLayers::TrafficCarVolume;
}

// A trigger box that starts at the back of the body and reaches three body lengths ahead of it.
void KQ_TrafficCar::CreateLookAheadVolume() {
    BoxCollider* body = bodyCollider.Get();
    PR_REQUIRE(body, "traffic car '", gameObject->GetName(),
               "' has no box collider: it cannot see the cars ahead of it");
    // The volume is a new object outside the body's hierarchy, so the body's scale is multiplied
    // in by hand.
    Vector3 size = body->size * body->transform->LossyScale();
    GameObject* volume = GameObject::Create("TriggerVolume");
    volume->transform.SetPositionAndRotation(body->GetBounds().center, body->transform->Rotation());
    volume->transform.SetParent(transform, true);
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {size.x * 1.5f, size.y, size.z * 4};
    // Moving the centre forward by 1.5 lengths puts a box 4 lengths long from 0.5 behind the
    // body's centre to 3.5 ahead of it. For a body 4 long that is 2 behind to 14 ahead, which is
    // 12 past its front.
    box->center = {body->center.x, 0, body->center.z + size.z * 1.5f};
    triggerCollider = box;
}

void KQ_TrafficCar::CreateEngineSound() {
    PR_REQUIRE(engineSound, "traffic car '", gameObject->GetName(),
               "' has no engine sound: it drives silently");
    AudioSourceOptions engine;
    engine.name = "Engine Sound";
    engine.minDistance = 2;
    engine.maxDistance = 5;
    engine.volume = 1;
    engine.clip = engineSound;
    engine.loop = true;
    engine.playNow = true;
    engine.destroyWhenFinished = false;
    engine.pitch = 1.5f;
    engineSoundSource = AudioSourceFactory::Create(gameObject, engine);
}

void KQ_TrafficCar::Start() {
    InvokeRepeating("SpeedUp", kSpeedUpEvery, kSpeedUpEvery);
    // The upper bound of the whole-number Range is exclusive, hence the + 1. Both values are drawn
    // once per car: a first change at 20 s and an interval of 31 s give changes at 20, 51 and 82
    // s.
    float firstChange = static_cast<float>(Random::Range(kChangeEarliest, kChangeLatest + 1));
    float changeEvery = static_cast<float>(Random::Range(kChangeEarliest, kChangeLatest + 1));
    InvokeRepeating("ChangeLines", firstChange, changeEvery);
    for (auto* lamps : {&headLights, &brakeLights, &signalLights})
        for (auto& lamp : *lamps)
            if (Light* l = lamp.Get()) l->renderMode = LightRenderMode::ForceVertex;
}

// ---- every frame --------------------------------------------------------------------------------

void KQ_TrafficCar::Update() {
    float dt = Time::DeltaTime();
    spawnProtection += dt;
    UpdateLamps(dt);
    // Turns with the wanted speed, not the body's measured one: at speed 10 a frame of 0.02 s adds
    // 4 degrees. The remainder by 360 keeps the angle small, so it does not lose precision over a
    // long ride.
    wheelRotation = std::fmod(wheelRotation + desiredSpeed * kWheelDegreesPerMetre * dt, 360.f);
    for (auto& wheel : wheelModels)
        if (GameObject* w = wheel.Get()) w->transform.SetLocalRotation(Math::Euler(wheelRotation, 0, 0));
}

void KQ_TrafficCar::UpdateLamps(float dt) {
    signalTimer += dt;
    bool blinkLit = signalTimer < kBlinkLit;
    for (auto& lamp : signalLights) {
        Light* l = lamp.Get();
        if (!l) continue;
        // Off is the only state that darkens every lamp. With a side chosen, lamps on the other
        // side keep the intensity they had, so going from one side to the other relies on passing
        // through Off.
        if (signalsOn == SignalsOn::Off)
            l->intensity = 0;
        else if (LampIsOnSide(*l, signalsOn))
            l->intensity = blinkLit ? 1.f : 0.f;
    }
    if (signalTimer >= kBlinkPeriod) signalTimer = 0;

    float fade = dt * kLampFade;
    float head = headlightsOn ? 1.f : 0.f;
    for (auto& lamp : headLights)
        if (Light* l = lamp.Get()) l->intensity = Math::Lerp(l->intensity, head, fade);
    // Braking wins over the tail glow, so the lamps go to full brightness even with the headlamps
    // on.
    float brake = brakingOn ? 1.f : headlightsOn ? kTailGlow : 0.f;
    for (auto& lamp : brakeLights)
        if (Light* l = lamp.Get()) l->intensity = Math::Lerp(l->intensity, brake, fade);
}

// ---- every physics step -------------------------------------------------------------------------

void KQ_TrafficCar::FixedUpdate() {
    Rigidbody* rb = rigid.Get();
    if (!rb) return; // reported at creation
    float dt = Time::DeltaTime();
    // A stopped car fades its speed out instead of following the gap. Otherwise a gap of 10 gives
    // 0, 35 gives half of maximumSpeed, and the 50 that stands for nobody ahead gives 0.8 of it.
    if (immobilized)
        desiredSpeed = Math::Lerp(desiredSpeed, 0, dt);
    else
        desiredSpeed = maximumSpeed * Math::Clamp01((distance - kStopGap) / kFullSpeedSpan);
    brakingOn = distance < kNoCarAhead;

    KQ_GamePlayHandler* ride = GamePlayHandler();
    bool twoWay = ride && ride->mode == Mode::TwoWay;
    // Steering headings are built around the identity rotation, so applying them would turn round
    // a car that was placed facing the other way. In two-way mode the rotation is therefore left
    // as it is, and lane changes are skipped below.
    if (!twoWay) {
        Quaternion now = transform->Rotation();
        Quaternion turned = Math::Slerp(now, steeringAngle, dt * 3);
        // Setting the rotation moves the body, so a car already on its heading is left alone.
        if (turned != now) transform->SetRotation(turned);
    }
    // The velocity follows the car's forward direction, so a few degrees of turn are all that
    // moves it sideways into another lane. Blending over several steps softens changes of speed
    // and heading.
    rb->SetVelocity(Math::Lerp(rb->Velocity(), transform->Forward() * desiredSpeed, dt * 3));
    rb->SetAngularVelocity(Math::Lerp(rb->AngularVelocity(), Vector3(0.f), dt * 10));

    // Leaving here keeps a stopped car's hazard lamps on, since SteerIntoLane would go on setting
    // signalsOn during a lane change.
    if (immobilized || twoWay) return;
    SteerIntoLane();
}

// Runs once per physics step and holds no progress of its own: the target lane is worked out anew
// from currentLine, which changes only on arrival.
void KQ_TrafficCar::SteerIntoLane() {
    if (changingLines == ChangingLines::Straight) {
        steeringAngle = Math::Identity();
        return;
    }
    KQ_TrafficPooling* pool = Pool();
    PR_REQUIRE_OR(pool, changingLines = ChangingLines::Straight, "traffic car '", gameObject->GetName(),
                  "' has no traffic pool: it keeps its lane");
    bool right = changingLines == ChangingLines::Right;
    int next = currentLine + (right ? 1 : -1);
    // Past the last lane on either side there is nowhere to go.
    if (next < 0 || next >= pool->LaneCount()) {
        changingLines = ChangingLines::Straight;
        return;
    }
    float laneX = 0;
    if (!pool->LaneX(next, laneX)) {
        changingLines = ChangingLines::Straight;
        return;
    }
    // Lanes are compared by world x alone. Moving right to a lane at x = 4, the car steers while x
    // is below 3.5, then takes the lane as its own and straightens from the next step on.
    float x = transform->Position().x;
    bool underWay = right ? x < laneX - kLaneReached : x > laneX + kLaneReached;
    if (underWay) {
        steeringAngle = Math::AngleAxis(right ? kChangeSteerDegrees : -kChangeSteerDegrees, Vector3(0, 1, 0));
        signalsOn = right ? SignalsOn::Right : SignalsOn::Left;
    } else {
        signalsOn = SignalsOn::Off;
        currentLine = next;
        changingLines = ChangingLines::Straight;
    }
}

// ---- messages and contacts ----------------------------------------------------------------------

void KQ_TrafficCar::ChangeLines() {
    // A change still under way is not replaced, because a new direction would alter the target
    // lane halfway across.
    if (changingLines == ChangingLines::Right || changingLines == ChangingLines::Left) return;
    // The side is picked without looking at the lanes; SteerIntoLane drops the wish if there is no
    // lane there.
    changingLines = Random::Range(0, 2) == 0 ? ChangingLines::Left : ChangingLines::Right;
}

// OnTriggerStay reports cars that are present but not their leaving, so without this reset the
// last gap would hold the car back for good.
void KQ_TrafficCar::SpeedUp() {
    distance = kNoCarAhead;
}

void KQ_TrafficCar::OnReAligned() {
    immobilized = false;
    spawnProtection = 0;
    if (Rigidbody* rb = rigid.Get()) {
        rb->SetVelocity(Vector3(0.f));
        rb->SetAngularVelocity(Vector3(0.f));
    }
    signalsOn = SignalsOn::Off;
    changingLines = ChangingLines::Straight;
    // Drawn from the stored base, so repeated placements do not add up: a base of 20 gives between
    // 20 and 30 each time.
    maximumSpeed = Random::Range(_maximumSpeed, _maximumSpeed * 1.5f);
    distance = kNoCarAhead;
}

void KQ_TrafficCar::OnTriggerStay(Collider& other) {
    // Only the solid body of another car counts: volumes and the rider's parts do not.
    if (other.isTrigger || other.gameObject->layer != TrafficLayer()) return;
    Rigidbody* otherBody = other.AttachedRigidbody();
    // A collider may sit on a child object, so the position is taken from its rigid body when
    // there is one. The gap runs from origin to origin, not bumper to bumper, so the stopping gap
    // of 10 includes part of both cars' lengths.
    const Transform* otherCar = otherBody ? otherBody->transform : other.transform;
    distance = Math::Distance(transform->Position(), otherCar->Position());
}

void KQ_TrafficCar::OnCollisionEnter(const Collision&) {
    // Later contacts of a stopped car change nothing. spawnProtection counts up from each
    // placement, so contacts in the first half second are ignored.
    if (immobilized || spawnProtection < kSpawnProtection) return;
    immobilized = true;
    signalsOn = SignalsOn::All; // hazard lamps
}
