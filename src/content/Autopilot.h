#pragma once
// A rider for demos, benchmarks and smoke tests: keeps pedalling and weaves through the traffic.
// It rides the coin line of its home lane; when it closes in on a slower car there (or an
// oncoming one), it changes into a neighbouring lane that is clear ahead and behind for the
// whole pass, passes the car close enough for a near miss, then goes back home once that lane
// is clear again, or stays where it is. In two-way rides it takes the oncoming lanes too when
// they are clear. With nowhere to go it brakes behind the car (in bomb rides never below the
// speed the bomb needs). It watches the ride and knows when and why it ended.
// On a checkpoint ride it rides the bike drive instead: full pedal, the freest of three lines
// (through the score gates when they are clear), a wheelie just before a gate, and a summary of
// the checkpoint ride's score, deaths and countdown.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <cstdint>
#include <string>
#include <vector>

class GameManager;
class KQ_PlayerHandler;
class KQ_TrafficCar;
class KQ_TrafficPooling;
class VehicleController;

class Autopilot : public Component {
    PR_COMPONENT(Autopilot, Component)
public:
    // The line of its home lane, across the road; the home lane is the traffic lane it lies in.
    float laneX = 1.75f;
    // Where it steers now: laneX, a line in another lane, or beside the car it passes.
    float TargetX() const { return targetX; }
    // The traffic lane it rides in, or is changing into; -1 before its first look at the road.
    int Lane() const { return lane; }
    // Whether it is passing a car now.
    bool Passing() const { return static_cast<bool>(passing); }

    // An autopilot on an object of its own that stays through scene loads: it rides every ride.
    static Autopilot* Start(Engine& engine);

    // The ride ended and its score has been saved.
    bool Finished() const { return finishedAt >= 0 && Time::RealtimeSinceStartup() >= finishedAt; }
    // One JSON line: mode, environment, score, distance, top speed, seconds, why it ended, near
    // misses, coins collected (the change in the saved balance from the start of the ride to
    // its end), crashes (the last one, that ended the ride, included) and lives left.
    std::string Summary(const std::string& endedBy) const;
    // "time-up", "bomb", "crash" once the ride ended; empty while it runs.
    const std::string& EndReason() const { return endReason; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    // Rides the checkpoint ride's bike, when the scene has one; false when it has none.
    bool RideCheckpointBike();
    // A traffic car as this step sees it: its extent across and along the road and its velocity.
    struct Seen {
        KQ_TrafficCar* car;
        float left, right, back, front;
        float vx, vz;
    };
    // The bike of this step.
    struct Self {
        float x, z, speed; // speed along the road, m/s
    };

    void RideEnded(KQ_PlayerHandler* handler);
    int64_t CoinsCollected() const;
    // Looks at the traffic and decides where to ride; false when there is no lane to ride in.
    bool Look(const Self& bike);
    void TakeInTraffic(KQ_TrafficPooling& pool);
    // The lane whose stretch of road holds x.
    int LaneAt(float x) const;
    // The line it rides in lane `index` when it passes nothing: laneX at home, else the coin line.
    float CruiseLine(int index) const;
    // The line beside `car` that passes it closely on the side of lane `toward`.
    float PassLine(const Seen& car, int toward) const;
    // Whether `car` is, or within `seconds` comes, alongside the bike (with the gap it keeps
    // along the road) anywhere across the road between x `from` and `to`.
    static bool Meets(const Seen& car, const Self& bike, float from, float to, float seconds);
    // The same for any car but `except`.
    bool AnyMeets(const Self& bike, float from, float to, float seconds, const KQ_TrafficCar* except) const;
    // Whether lane `index` holds no car that the bike meets within `seconds` (`except` aside).
    bool LaneClear(const Self& bike, int index, float seconds, const KQ_TrafficCar* except) const;
    // Whether nothing but `except` is in the way on `line` within the look-ahead, or across to it.
    bool CanRide(const Self& bike, float line, const KQ_TrafficCar* except) const;
    // Seconds until the bike comes up to the next car in lane `index` (`except` aside).
    float TimeToReach(const Self& bike, int index, const KQ_TrafficCar* except) const;
    // The stretch of road across that lane `index` covers.
    void LaneBand(int index, float& lo, float& hi) const;
    // The nearest car on the bike's way to its line within the look-ahead; none: the way is clear.
    const Seen* InTheWay(const Self& bike) const;
    // Moves to a neighbouring lane to pass `car`; false when neither neighbour is clear.
    bool StartPass(const Self& bike, const Seen& car);
    void Steer(VehicleController& bike, const Self& self, const Seen* blocker);
    const Seen* Find(const KQ_TrafficCar* car) const;

    float targetX = 1.75f;
    int lane = -1;
    Ref<KQ_TrafficCar> passing; // the car being passed
    std::vector<float> lanes;   // this step's lane centres, left to right
    std::vector<Seen> traffic;  // this step's traffic (kept, so the steps allocate nothing)
    bool twoWay = false;
    bool bomb = false;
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
    Ref<GameManager> checkpointManager;
};
