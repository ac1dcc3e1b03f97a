/*
 * Each announced source replaces the one before it and is read at once, then again on a timer, and
 * each reading is stored in shown before the listeners of refreshed receive it.
 */
#include "platform/vehicle/DashboardDisplay.h"

PR_DESCRIBE(DashboardDisplay) {
    type.Operation("Refresh", &DashboardDisplay::Refresh);
}

Event<Component*, DashboardSource*>& DashboardSource::Spawned() {
    static Event<Component*, DashboardSource*> event;
    return event;
}

void DashboardDisplay::OnEnable() {
    sourceSpawned = DashboardSource::Spawned().Connect([this](Component* owner, DashboardSource* s) {
        sourceOwner = owner;
        source = s;
        bound = true;
        Refresh();
    });
    StopRoutine(refreshLoop);
    refreshLoop = StartRoutine(RefreshLoop());
}

void DashboardDisplay::OnDisable() {
    sourceSpawned.Disconnect();
}

Routine DashboardDisplay::RefreshLoop() {
    for (;;) {
        co_await WaitForSeconds(refreshInterval);
        Refresh();
    }
}

void DashboardDisplay::Refresh() {
    // Once the owner is gone, the raw source pointer is not touched and shown keeps its last
    // reading.
    if (!sourceOwner || !source) {
        bound = false;
        return;
    }
    shown = source->Readout();
    refreshed.Invoke(shown);
}
