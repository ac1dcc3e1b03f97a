#pragma once
// Keeps the checkpoint track short: once a second of game time it removes the chunks (with
// their detached vehicle groups) and the traffic cars that lie more than `keepBehind` behind
// the player, so that a long ride does not pile up the whole road it has ridden.

#include "platform/engine/GameObject.h"

class TrackCleaner : public Component {
    PR_COMPONENT(TrackCleaner, Component)
public:
    float keepBehind = 60;
    float interval = 1;

    int Removed() const { return removed; }

    void Update() override;
    // One sweep now.
    void Sweep();

private:
    float timer = 0;
    int removed = 0;
};
