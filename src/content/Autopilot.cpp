#include "content/Autopilot.h"

#include "checkpoint/GameManager.h"
#include "checkpoint/ScoreTrigger.h"
#include "content/prefabs/Pickups.h"
#include "core/PrefKeys.h"
#include "platform/bike/BikeDrive.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleController.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_PlayerHandler.h"
#include "ride/KQ_TrafficCar.h"
#include "ride/KQ_TrafficPooling.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

PR_DESCRIBE(Autopilot) {
    type.Property("lane", &Autopilot::Lane);
    type.Property("targetX", &Autopilot::TargetX);
    type.Property("passing", &Autopilot::Passing);
}

namespace {
// The bike's hull: half its width and half its length.
constexpr float kBikeHalfWidth = 0.3f, kBikeHalfLength = 0.9f;
// Beside a car it is not passing the bike keeps this much room; the car it passes it passes with
// its centre this far from the car's side, well inside the reach of the near-miss rays (2).
constexpr float kSideRoom = 0.6f;
constexpr float kPassGap = 1.6f;
// The gap it keeps to the cars ahead and behind along the road.
constexpr float kGapAlong = 4;
// A car it reaches within this many seconds is in its way: the look-ahead grows with the speed
// it closes in at (about 60 m behind a car 20 m/s slower).
constexpr float kLookAheadSeconds = 3;
// A lane it changes into is clear ahead and behind for the pass, and at least this long.
constexpr float kLaneClearSeconds = 1.5f;
// How fast it moves across the road, how firmly it heads for its line, and the time it allows
// beyond that to settle on it.
constexpr float kSideSpeed = 3.5f, kSideGain = 1.5f;
constexpr float kSettle = 1;
// A car is passed once its front is this far behind the bike.
constexpr float kPassedBehind = 2;
// A lane-changing car drifts across for at most this long in a look.
constexpr float kDriftSeconds = 1.5f;
// Cars that reach into a lane by less than this do not count as in it.
constexpr float kLaneInside = 0.2f;
// The lane width when there is one lane only; no line is further out than kRoadEdge.
constexpr float kLaneWidth = 5;
constexpr float kRoadEdge = 8.8f;
// Behind a car it cannot pass it stops closing in this far behind it: it eases off once that
// needs this deceleration and brakes from this one on (full brake gives about kFullBrake).
constexpr float kFollowGap = 6;
constexpr float kEaseOff = 1.5f, kBrakeFrom = 4;
constexpr float kFullBrake = 12;
// Bomb rides: below 80 km/h the bomb's gauge drains; the bike stays this much faster.
constexpr float kBombSafe = 88 / 3.6f;
// Longer than any look, and wider than the road.
constexpr float kNever = 1e6f;
} // namespace

Autopilot* Autopilot::Start(Engine& engine) {
    GameObject* driver = engine.CreateObject("Autopilot");
    engine.DontDestroyOnLoad(driver);
    return driver->AddComponent<Autopilot>();
}

void Autopilot::OnEnable() {
    playerDied = KQ_PlayerHandler::OnPlayerDied.Connect([this](KQ_PlayerHandler* h) { RideEnded(h); });
    playerCrashed = KQ_PlayerHandler::OnPlayerCrashed.Connect([this](KQ_PlayerHandler*) { ++crashes; });
}

void Autopilot::OnDisable() {
    playerDied.Disconnect();
    playerCrashed.Disconnect();
}

namespace {
int32_t SavedCoins() {
    return PreferenceStore::Current().GetInt(PrefKeys::Currency, 0);
}
} // namespace

int64_t Autopilot::CoinsCollected() const {
    if (startedAt < 0) return 0;
    int32_t end = endReason.empty() ? SavedCoins() : coinsAtEnd;
    return static_cast<int64_t>(end) - coinsAtStart;
}

bool Autopilot::RideCheckpointBike() {
    Engine& engine = gameObject->GetEngine();
    BikeDrive* bike = engine.FindObjectOfType<BikeDrive>();
    if (!bike) return false;
    if (riding.Get() != bike) { // a new ride
        riding = bike;
        startedAt = Time::GameTime();
        topSpeed = 0;
        endReason.clear();
        endedAt = finishedAt = -1;
        targetX = 0;
    }
    bike->externalInput = true;
    Vector3 at = bike->transform->Position();
    // How much room each line has ahead: the nearest traffic car on it.
    constexpr float lines[] = {-3, 0, 3};
    float room[3] = {kNever, kNever, kNever};
    for (GameObject* car : GameObject::FindGameObjectsWithTag("Traffic Car")) {
        Vector3 c = car->transform.Position();
        float ahead = c.z - at.z;
        if (ahead < -3 || ahead > 60) continue;
        for (int i = 0; i < 3; ++i)
            if (std::abs(c.x - lines[i]) < 2.2f) room[i] = std::min(room[i], std::max(ahead, 0.f));
    }
    // A gate ahead that has not paid yet draws it to its line, while that line is free.
    float gateX = kNever, gateAhead = kNever;
    for (ScoreTrigger* gate : engine.FindObjectsOfType<ScoreTrigger>()) {
        Vector3 g = gate->transform->Position();
        float ahead = g.z - at.z;
        if (gate->Entered() || ahead < 0 || ahead > gateAhead) continue;
        gateAhead = ahead;
        gateX = g.x;
    }
    int best = 1;
    for (int i = 0; i < 3; ++i)
        if (room[i] > room[best] + 5) best = i;
    float target = lines[best];
    if (gateAhead < 40)
        for (int i = 0; i < 3; ++i)
            if (std::abs(lines[i] - gateX) < 1 && room[i] > 25) target = lines[i];
    // Keep a line already chosen unless another has clearly more room.
    int current = 1;
    for (int i = 0; i < 3; ++i)
        if (std::abs(lines[i] - targetX) < 0.5f) current = i;
    if (room[current] >= 25 && !(gateAhead < 40 && std::abs(target - gateX) < 1)) target = targetX;
    targetX = target;
    bike->inputs.throttle = 1;
    int on = 1;
    for (int i = 0; i < 3; ++i)
        if (std::abs(lines[i] - target) < 0.5f) on = i;
    bike->inputs.brake = room[on] < 8 ? 1.f : 0.f;
    bike->inputs.steer = std::clamp((targetX - at.x) * 0.8f, -1.f, 1.f);
    bike->inputs.wheelie = gateAhead < 12 && bike->CurrentSpeed() > 45;
    topSpeed = std::max(topSpeed, bike->CurrentSpeed());
    return true;
}

void Autopilot::Update() {
    // Only a checkpoint ride has a game manager; a highway ride ends through the player's events.
    if (VehicleController::PlayerVehicle()) return;
    // Looked for once per ride: the scene's objects are many, and the manager stays with them.
    if (!checkpointManager) checkpointManager = gameObject->GetEngine().FindObjectOfType<GameManager>();
    GameManager* manager = checkpointManager.Get();
    if (!manager || !manager->Ended() || !endReason.empty() || startedAt < 0) return;
    endReason = manager->checkpointTime <= 0 ? "time-up" : "crash";
    endedAt = Time::GameTime();
    finishedAt = Time::RealtimeSinceStartup() + 1;
}

void Autopilot::FixedUpdate() {
    VehicleController* bike = VehicleController::PlayerVehicle();
    if (!bike) {
        RideCheckpointBike();
        return;
    }
    if (riding.Get() != bike) { // a new ride (the scene was loaded again)
        riding = bike;
        startedAt = Time::GameTime();
        topSpeed = 0;
        crashes = 0;
        coinsAtStart = SavedCoins();
        lane = -1;
        passing.Reset();
    }
    bike->externalInput = true;
    bike->inputs.throttle = 1;
    bike->inputs.brake = 0;
    bike->inputs.nitro = false;
    Vector3 at = bike->transform->Position();
    Self self{at.x, at.z, bike->Speed() / 3.6f};
    const Seen* blocker = nullptr;
    if (Look(self)) {
        blocker = InTheWay(self);
        // A car in the way: pass it if a neighbouring lane lets it, else follow it.
        if (blocker && StartPass(self, *blocker)) blocker = nullptr;
    } else {
        targetX = laneX;
    }
    Steer(*bike, self, blocker);
    topSpeed = std::max(topSpeed, bike->Speed());
}

void Autopilot::TakeInTraffic(KQ_TrafficPooling& pool) {
    lanes.clear();
    for (int i = 0; i < pool.LaneCount(); ++i) {
        float x = 0;
        if (pool.LaneX(i, x)) lanes.push_back(x); // a missing marker is logged once by the pool
    }
    std::sort(lanes.begin(), lanes.end());
    traffic.clear();
    for (const Ref<KQ_TrafficCar>& ref : pool._trafficCars) {
        KQ_TrafficCar* car = ref.Get();
        BoxCollider* body = car && car->gameObject->ActiveInHierarchy() ? car->bodyCollider.Get() : nullptr;
        if (!body) continue;
        Bounds b = body->GetBounds();
        Rigidbody* rb = car->rigid.Get();
        Vector3 v = rb ? rb->Velocity() : Vector3(0.f);
        traffic.push_back({car, b.Min().x, b.Max().x, b.Min().z, b.Max().z, v.x, v.z});
    }
}

bool Autopilot::Look(const Self& bike) {
    KQ_TrafficPooling* pool = KQ_TrafficPooling::Instance();
    if (!pool) return false;
    TakeInTraffic(*pool);
    if (lanes.empty()) return false;
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    twoWay = ride && ride->mode == KQ_GamePlayHandler::Mode::TwoWay;
    bomb = ride && ride->mode == KQ_GamePlayHandler::Mode::Bomb;
    if (lane < 0 || lane >= static_cast<int>(lanes.size())) lane = LaneAt(bike.x);

    if (passing) {
        const Seen* car = Find(passing.Get());
        float half = car ? (car->front - car->back) / 2 : 0;
        if (!car || (car->back + car->front) / 2 + half + kPassedBehind < bike.z - kBikeHalfLength)
            passing.Reset(); // passed, or gone from the road
        else
            targetX = PassLine(*car, lane);
    }
    if (!passing) {
        // Back toward the home lane, a lane at a time, whenever the next one is clear; else on
        // to the lane's own line if nothing is in the way there, else on along the line it is on.
        int home = LaneAt(laneX);
        int next = lane == home ? home : lane + (home > lane ? 1 : -1);
        if (next != lane && LaneClear(bike, next, kLookAheadSeconds, nullptr) &&
            CanRide(bike, CruiseLine(next), nullptr))
            lane = next;
        float line = CruiseLine(lane);
        if (line == targetX || CanRide(bike, line, nullptr)) targetX = line;
    }
    return true;
}

bool Autopilot::CanRide(const Self& bike, float line, const KQ_TrafficCar* except) const {
    float room = kBikeHalfWidth + kSideRoom;
    float across = std::fabs(line - bike.x) / kSideSpeed + kSettle;
    return !AnyMeets(bike, line - room, line + room, kLookAheadSeconds, except) &&
           !AnyMeets(bike, std::min(line, bike.x) - room, std::max(line, bike.x) + room, across, except);
}

float Autopilot::TimeToReach(const Self& bike, int index, const KQ_TrafficCar* except) const {
    float lo = 0, hi = 0;
    LaneBand(index, lo, hi);
    float soonest = kNever;
    for (const Seen& car : traffic) {
        if (car.car == except || car.right < lo + kLaneInside || car.left > hi - kLaneInside) continue;
        float reach = (car.front - car.back) / 2 + kBikeHalfLength + kGapAlong;
        float ahead = (car.back + car.front) / 2 - bike.z - reach;
        float closing = bike.speed - car.vz;
        if (ahead + 2 * reach < 0) continue; // behind the bike
        soonest = std::min(soonest, ahead <= 0 ? 0.f : closing > 0 ? ahead / closing : kNever);
    }
    return soonest;
}

void Autopilot::LaneBand(int index, float& lo, float& hi) const {
    size_t i = static_cast<size_t>(index);
    size_t n = lanes.size();
    float half = n > 1 ? (i > 0 ? lanes[i] - lanes[i - 1] : lanes[1] - lanes[0]) / 2 : kLaneWidth / 2;
    lo = i > 0 ? (lanes[i - 1] + lanes[i]) / 2 : lanes[i] - half;
    half = n > 1 ? (i + 1 < n ? lanes[i + 1] - lanes[i] : lanes[i] - lanes[i - 1]) / 2 : kLaneWidth / 2;
    hi = i + 1 < n ? (lanes[i] + lanes[i + 1]) / 2 : lanes[i] + half;
}

int Autopilot::LaneAt(float x) const {
    int best = 0;
    for (int i = 1; i < static_cast<int>(lanes.size()); ++i)
        if (std::fabs(lanes[static_cast<size_t>(i)] - x) < std::fabs(lanes[static_cast<size_t>(best)] - x))
            best = i;
    return best;
}

float Autopilot::CruiseLine(int index) const {
    if (index == LaneAt(laneX)) return laneX;
    // The coin line that runs in the lane, or else its middle.
    float centre = lanes[static_cast<size_t>(index)];
    for (float x : Prefabs::PickupLanes)
        if (LaneAt(x) == index) return x;
    return centre;
}

float Autopilot::PassLine(const Seen& car, int toward) const {
    float middle = (car.left + car.right) / 2;
    bool right = lanes[static_cast<size_t>(toward)] > middle;
    return right ? car.right + kPassGap : car.left - kPassGap;
}

bool Autopilot::Meets(const Seen& car, const Self& bike, float from, float to, float seconds) {
    // Across: where the car is, and where a lane-changing car drifts to.
    float drift = car.vx * std::min(seconds, kDriftSeconds);
    float left = car.left + std::min(drift, 0.f), right = car.right + std::max(drift, 0.f);
    if (right < from || left > to) return false;
    // Along: the car's middle against the bike's, now and `seconds` from now; in between the
    // two move steadily, so the car comes alongside if either end or the span between does.
    float reach = (car.front - car.back) / 2 + kBikeHalfLength + kGapAlong;
    float now = (car.back + car.front) / 2 - bike.z;
    float then = now + (car.vz - bike.speed) * seconds;
    return std::min(now, then) < reach && std::max(now, then) > -reach;
}

bool Autopilot::AnyMeets(const Self& bike, float from, float to, float seconds,
                         const KQ_TrafficCar* except) const {
    return std::any_of(traffic.begin(), traffic.end(), [&](const Seen& car) {
        return car.car != except && Meets(car, bike, from, to, seconds);
    });
}

bool Autopilot::LaneClear(const Self& bike, int index, float seconds, const KQ_TrafficCar* except) const {
    float lo = 0, hi = 0;
    LaneBand(index, lo, hi);
    return !AnyMeets(bike, lo + kLaneInside, hi - kLaneInside, seconds, except);
}

const Autopilot::Seen* Autopilot::InTheWay(const Self& bike) const {
    float room = kBikeHalfWidth + kSideRoom;
    float across = std::fabs(targetX - bike.x) / kSideSpeed;
    const Seen* nearest = nullptr;
    float nearestAt = 0;
    for (const Seen& car : traffic) {
        if (car.car == passing.Get()) continue;
        // On its line within the look-ahead, or on the way across to it.
        bool onLine = Meets(car, bike, targetX - room, targetX + room, kLookAheadSeconds);
        bool onTheWay = Meets(car, bike, std::min(targetX, bike.x) - room, std::max(targetX, bike.x) + room,
                              std::min(across, kLookAheadSeconds));
        if (!onLine && !onTheWay) continue;
        float at = (car.back + car.front) / 2 - bike.z;
        if (at < -kBikeHalfLength) continue; // behind: nothing to pass or follow
        if (!nearest || at < nearestAt) {
            nearest = &car;
            nearestAt = at;
        }
    }
    return nearest;
}

bool Autopilot::StartPass(const Self& bike, const Seen& car) {
    float room = kBikeHalfWidth + kSideRoom;
    // The time until the bike is past the car, within the look-ahead.
    float closing = std::max(bike.speed - car.vz, 1.f);
    float past = ((car.back + car.front) / 2 - bike.z + (car.front - car.back) / 2 + kPassedBehind) / closing;
    float pass = std::clamp(past + kSettle, kLaneClearSeconds, kLookAheadSeconds);
    int best = -1;
    float bestLine = 0, bestFree = 0;
    for (int next : {lane - 1, lane + 1}) {
        if (next < 0 || next >= static_cast<int>(lanes.size())) continue;
        float line = PassLine(car, next);
        if (std::fabs(line) > kRoadEdge) continue;
        // The lane is clear ahead and behind for the pass, nothing else is in the way across to
        // the line, and the bike is out of the passed car's way before it comes alongside.
        if (!LaneClear(bike, next, pass, car.car)) continue;
        float across = std::fabs(line - bike.x) / kSideSpeed + kSettle / 2;
        if (AnyMeets(bike, std::min(line, bike.x) - room, std::max(line, bike.x) + room, across, car.car))
            continue;
        bool right = line > (car.left + car.right) / 2;
        float out = right ? car.right + room - bike.x : bike.x - (car.left - room);
        if (out > 0 && Meets(car, bike, -kNever, kNever, out / kSideSpeed + kSettle / 2)) continue;
        // The better lane: traffic going along before traffic coming toward the bike, then the
        // one whose next car is further away.
        bool oncoming = twoWay && lanes[static_cast<size_t>(next)] <= 0;
        float free = TimeToReach(bike, next, car.car) - (oncoming ? kNever : 0);
        if (best < 0 || free > bestFree) {
            best = next;
            bestLine = line;
            bestFree = free;
        }
    }
    if (best < 0) return false;
    lane = best;
    passing = car.car;
    targetX = bestLine;
    return true;
}

const Autopilot::Seen* Autopilot::Find(const KQ_TrafficCar* car) const {
    for (const Seen& seen : traffic)
        if (seen.car == car) return &seen;
    return nullptr;
}

void Autopilot::Steer(VehicleController& bike, const Self& self, const Seen* blocker) {
    // Head across at up to kSideSpeed, slowing down as the line comes near, and turn the bike
    // toward that heading.
    float heading = bike.transform->Forward().x;
    float sideways = std::clamp((targetX - self.x) * kSideGain, -kSideSpeed, kSideSpeed);
    float wanted = std::clamp(sideways / std::max(self.speed, 5.f), -0.4f, 0.4f);
    bike.inputs.steer = std::clamp((wanted - heading) * 6.f, -1.f, 1.f);
    // With the bomb on board it never slows down to where the bomb's gauge drains: a knock
    // costs the gauge less than following a car would.
    if (!blocker || (bomb && self.speed < kBombSafe)) return;
    // Behind a car it cannot pass: brake enough to close in no nearer than kFollowGap.
    float gap = blocker->back - (self.z + kBikeHalfLength);
    float closing = self.speed - blocker->vz;
    if (gap < 0 || closing <= 0) {
        if (gap < kFollowGap && gap >= 0) bike.inputs.throttle = 0;
        return;
    }
    float needed = closing * closing / (2 * std::max(gap - kFollowGap, 0.5f));
    // Rolling on while the gap allows it (a neighbouring lane may clear meanwhile), easing off
    // the pedals first and braking only as hard as the gap then needs.
    if (needed < kEaseOff) return;
    bike.inputs.throttle = 0;
    if (needed > kBrakeFrom) bike.inputs.brake = std::clamp(needed / kFullBrake, 0.f, 1.f);
}

void Autopilot::RideEnded(KQ_PlayerHandler* handler) {
    if (!endReason.empty()) return;
    if (handler && handler->lives <= 0) {
        endReason = "crash";
        ++crashes; // the last crash ends the ride instead of raising OnPlayerCrashed
    } else if (handler && handler->bombTriggered && handler->bombHealth <= 0)
        endReason = "bomb";
    else if (handler && handler->timeLeft <= 0)
        endReason = "time-up";
    else
        endReason = "game-over";
    endedAt = Time::GameTime();
    coinsAtEnd = SavedCoins();
    finishedAt = Time::RealtimeSinceStartup() + 1.25; // the ride saves its score 1 s after it ends
}

std::string Autopilot::Summary(const std::string& endedBy) const {
    if (GameManager* manager = gameObject->GetEngine().FindObjectOfType<GameManager>()) {
        auto* bike = dynamic_cast<BikeDrive*>(riding.Get());
        nlohmann::json j;
        j["ride"] = "checkpoint";
        j["level"] = gameObject->GetEngine().ActiveScene().name;
        j["score"] = manager->totalScore;
        j["deaths"] = manager->deaths;
        j["countdown"] = manager->checkpointTime;
        j["distance_km"] = bike ? std::round(bike->Distance() * 1000.0) / 1000.0 : 0.0;
        j["top_speed_kmh"] = std::round(topSpeed * 10.0) / 10.0;
        double end = endedAt >= 0 ? endedAt : Time::GameTime();
        j["seconds"] = startedAt >= 0 ? std::round((end - startedAt) * 100.0) / 100.0 : 0.0;
        j["ended"] = endReason.empty() ? endedBy : endReason;
        return j.dump();
    }
    static const char* modes[] = {"one-way", "two-way", "time-attack", "bomb"};
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    KQ_PlayerHandler* handler =
        ride && ride->player ? ride->player->GetComponent<KQ_PlayerHandler>() : nullptr;
    nlohmann::json j;
    int mode = ride ? static_cast<int>(ride->mode) : 0;
    j["mode"] = modes[std::clamp(mode, 0, 3)];
    j["environment"] = gameObject->GetEngine().ActiveScene().name;
    j["score"] = handler ? static_cast<int>(handler->score) : 0;
    j["distance_km"] = handler ? std::round(handler->distance * 1000.0) / 1000.0 : 0.0;
    j["top_speed_kmh"] = std::round(topSpeed * 10.0) / 10.0;
    double end = endedAt >= 0 ? endedAt : Time::GameTime();
    j["seconds"] = startedAt >= 0 ? std::round((end - startedAt) * 100.0) / 100.0 : 0.0;
    j["ended"] = endReason.empty() ? endedBy : endReason;
    j["near_misses"] = handler ? handler->nearMisses : 0;
    j["coins"] = CoinsCollected();
    j["crashes"] = crashes;
    j["lives_left"] = handler ? handler->lives : 0;
    return j.dump();
}
