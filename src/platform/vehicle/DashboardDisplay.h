#pragma once
// The vehicle-physics package's dashboard: when a ridden vehicle announces itself, the
// dashboard binds to it and every 0.04 s copies its readout (speed, score, distance, streaks,
// time left, combo, coins, bomb gauge). Headless runs read the copied values; the interface
// layer draws them.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

struct DashboardReadout {
    float score = 0;
    float speed = 0;    // km/h
    float distance = 0; // km
    float highSpeedCurrent = 0;
    float opposideDirectionCurrent = 0;
    float timeLeft = 0;
    int combo = 0;
    int coins = 0;
    bool bombMode = false;
    float bombGauge = 0; // 0..1
    int lives = 0;
};

// Implemented by what a dashboard can show (the ride's player handler).
class DashboardSource {
public:
    virtual ~DashboardSource() = default;
    virtual DashboardReadout Readout() const = 0;
    // Raised by a source each time it becomes active; dashboards bind to the latest one.
    static Event<Component*, DashboardSource*>& Spawned();
};

class DashboardDisplay : public Component {
    PR_COMPONENT(DashboardDisplay, Component)
public:
    float refreshInterval = 0.04f;
    DashboardReadout shown;
    bool bound = false;
    // Raised after every refresh, for whatever draws the dashboard.
    Event<const DashboardReadout&> refreshed;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    Routine RefreshLoop();
    Ref<Component> sourceOwner;
    DashboardSource* source = nullptr;
    EventConnection sourceSpawned;
    RoutineId refreshLoop; // outlives a switch-off, so a switch-on replaces it
};
