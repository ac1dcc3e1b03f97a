#pragma once
// A procedural fall, played while the rider's animator holds "Dead": the object turns about
// `pivot` (a point in its parent's space, the ground line under the bike) by `fallenEuler` and
// slides by `fallenOffset`, speeding up as it goes down like a body falling; when "Dead" clears
// it comes back up to exactly the pose it had at the start. The rider is one of these and the
// bike under him another: the bike goes down on its side and the rider is thrown onto the road.
// It runs on game time, so a paused ride holds the fall where it is.

#include "platform/engine/GameObject.h"

class Animator;

class RiderFall : public Component {
    PR_COMPONENT(RiderFall, Component)
public:
    Ref<Animator> animator; // its boolean "Dead"; the one on this object when not set
    Vector3 pivot{0.f};
    Vector3 fallenEuler{0, 0, 80}; // degrees
    Vector3 fallenOffset{0.f};
    float fallTime = 0.6f; // seconds
    float riseTime = 0.4f; // seconds

    // 0 riding .. 1 lying on the road.
    float Progress() const { return progress; }
    bool IsDown() const { return progress >= 1; }

    void Start() override;
    void Update() override;

private:
    void Pose(float t, bool falling);

    Vector3 restPosition{0.f};
    Quaternion restRotation{1.f, 0.f, 0.f, 0.f};
    float progress = 0;
    bool captured = false;
};
