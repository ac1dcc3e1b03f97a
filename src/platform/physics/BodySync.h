#pragma once
// Keeps the Bullet body of each rigid body in step with its component: the compound of its
// solid colliders and its centre of mass, its settings (mass, kinematic switch, constraints,
// gravity), its placement when the game moves it, and the write-back after each step.

#include "platform/engine/MathTypes.h"
#include "platform/physics/PhysicsEntries.h"

class btDiscreteDynamicsWorld;
class btTransform;

namespace PhysicsDetail {

class BodySync {
public:
    BodySync(btDiscreteDynamicsWorld& world, const Vector3& gravity) : world(world), gravity(gravity) {}

    // Before each step and query: rebuilds, teleports and applies changed settings and moves.
    void Sync(BodyEntry& b);
    void Build(BodyEntry& b);
    void AddToWorld(BodyEntry& b);
    void RemoveFromWorld(BodyEntry& b);
    void ApplyGravity(BodyEntry& b);

    // Drag, turning-speed cap and the velocities contacts report; then, after the step, the
    // placement written back to the transform.
    void BeforeStep(BodyEntry& b, float dt);
    void AfterStep(BodyEntry& b);

    bool orderChanged = false; // a body was rebuilt: its depth in the hierarchy may differ

private:
    BodySettings SettingsOf(const BodyEntry& b) const;
    void ApplySettings(BodyEntry& b, const BodySettings& s);
    bool SolidsMovedWithin(const BodyEntry& b) const;
    void Teleport(BodyEntry& b);
    void ApplyMove(BodyEntry& b);
    static void MarkSolidsSynced(BodyEntry& b);
    static btTransform NativePlacement(const BodyEntry& b, const Vector3& position,
                                       const Quaternion& rotation);
    static void CapTurning(BodyEntry& b);

    btDiscreteDynamicsWorld& world;
    const Vector3& gravity;
};

} // namespace PhysicsDetail
