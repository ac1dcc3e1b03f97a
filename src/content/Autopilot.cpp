#include "content/Autopilot.h"

#include "core/PrefKeys.h"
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
#include <utility>
#include <vector>

PR_DESCRIBE(Autopilot) {}

namespace {
// Traffic from alongside to what the bike reaches within this many seconds is in the way; the
// bike passes it with this much room on either side, and stays this far inside the barriers.
constexpr float kLookBehind = 3, kLookAheadSeconds = 3;
constexpr float kRoom = 0.9f;
constexpr float kRoadEdge = 8.8f;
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

void Autopilot::FixedUpdate() {
    VehicleController* bike = VehicleController::PlayerVehicle();
    if (!bike) return;
    if (riding.Get() != bike) { // a new ride (the scene was loaded again)
        riding = bike;
        startedAt = Time::GameTime();
        topSpeed = 0;
        crashes = 0;
        coinsAtStart = SavedCoins();
    }
    bike->externalInput = true;
    Vector3 at = bike->transform->Position();
    Vector3 heading = bike->transform->Forward();
    bike->inputs.throttle = 1;
    bike->inputs.brake = 0;
    bike->inputs.nitro = false;
    float speed = bike->Speed() / 3.6f;
    targetX = ClearLine(at, speed);
    if (targetX == laneX) {
        // Steer back toward the lane, and against any heading off the road's line.
        bike->inputs.steer = std::clamp((laneX - at.x) * 0.15f - heading.x * 2.f, -1.f, 1.f);
    } else {
        // Round a car: head sideways at up to 4 m/s, slowing down as the line comes near.
        float sideways = std::clamp((targetX - at.x) * 2.f, -4.f, 4.f);
        float wanted = std::clamp(sideways / std::max(speed, 5.f), -0.4f, 0.4f);
        bike->inputs.steer = std::clamp((wanted - heading.x) * 6.f, -1.f, 1.f);
    }
    topSpeed = std::max(topSpeed, bike->Speed());
}

float Autopilot::ClearLine(const Vector3& at, float speed) const {
    KQ_TrafficPooling* pool = KQ_TrafficPooling::Instance();
    if (!pool) return laneX;
    // The stretches of road across that the cars ahead cover, widened by the room to pass.
    std::vector<std::pair<float, float>> blocked;
    for (const Ref<KQ_TrafficCar>& ref : pool->_trafficCars) {
        KQ_TrafficCar* car = ref.Get();
        BoxCollider* body = car && car->gameObject->ActiveSelf() ? car->bodyCollider.Get() : nullptr;
        if (!body) continue;
        Bounds b = body->GetBounds();
        Rigidbody* rb = car->rigid.Get();
        float closing = speed - (rb ? rb->Velocity().z : 0.f);
        float gap = b.Min().z - at.z;
        if (b.Max().z < at.z - kLookBehind || (gap > 0 && gap > closing * kLookAheadSeconds)) continue;
        blocked.push_back({b.Min().x - kRoom, b.Max().x + kRoom});
    }
    auto free = [&](float x) {
        return std::none_of(blocked.begin(), blocked.end(),
                            [x](const auto& span) { return x > span.first && x < span.second; });
    };
    if (free(laneX)) return laneX;
    if (targetX != laneX && free(targetX)) return targetX; // keeps to the way round it chose
    // The edge of a blocked stretch nearest the bike that is itself clear and on the road (the
    // nearest to the bike, so that it never cuts across the car it passes).
    float best = laneX;
    float bestOff = 1e9f;
    for (const auto& [lo, hi] : blocked)
        for (float x : {lo, hi})
            if (std::fabs(x) <= kRoadEdge && free(x) && std::fabs(x - at.x) < bestOff) {
                best = x;
                bestOff = std::fabs(x - at.x);
            }
    return best;
}

void Autopilot::RideEnded(KQ_PlayerHandler* handler) {
    if (!endReason.empty()) return;
    if (handler && handler->lives <= 0)
        endReason = "crash";
    else if (handler && handler->bombTriggered && handler->bombHealth <= 0)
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
