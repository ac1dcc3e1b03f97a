#include "content/Autopilot.h"

#include "core/PrefKeys.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleController.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_PlayerHandler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

PR_DESCRIBE(Autopilot) {}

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
    // Steer back toward the lane, and against any heading off the road's line.
    bike->inputs.steer = std::clamp((laneX - at.x) * 0.15f - heading.x * 2.f, -1.f, 1.f);
    topSpeed = std::max(topSpeed, bike->Speed());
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
