#pragma once
// A simple rider for demos, benchmarks and smoke tests: keeps pedalling, keeps its lane, steers
// just far enough round a traffic car in its way and brakes for nothing. It watches the ride and
// knows when and why it ended.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <cstdint>
#include <string>

class KQ_PlayerHandler;

class Autopilot : public Component {
    PR_COMPONENT(Autopilot, Component)
public:
    float laneX = 1.75f;
    // Where it steers now: laneX, or beside the traffic in the way.
    float TargetX() const { return targetX; }

    // An autopilot on an object of its own that stays through scene loads: it rides every ride.
    static Autopilot* Start(Engine& engine);

    // The ride ended and its score has been saved.
    bool Finished() const { return finishedAt >= 0 && Time::RealtimeSinceStartup() >= finishedAt; }
    // One JSON line: mode, environment, score, distance, top speed, seconds, why it ended, near
    // misses, coins collected (the change in the saved balance from the start of the ride to
    // its end), crashes and lives left.
    std::string Summary(const std::string& endedBy) const;
    // "time-up", "bomb", "crash" once the ride ended; empty while it runs.
    const std::string& EndReason() const { return endReason; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void RideEnded(KQ_PlayerHandler* handler);
    int64_t CoinsCollected() const;
    // laneX when no traffic car ahead blocks it, else the clear line nearest the bike.
    float ClearLine(const Vector3& at, float speed) const;
    float targetX = 1.75f;
    float topSpeed = 0;
    int crashes = 0;
    int32_t coinsAtStart = 0;
    int32_t coinsAtEnd = 0;
    double startedAt = -1;
    double endedAt = -1;
    double finishedAt = -1;
    std::string endReason;
    EventConnection playerDied;
    EventConnection playerCrashed;
    Ref<Component> riding; // the bike of the ride in progress
};
