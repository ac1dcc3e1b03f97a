/*
 * Forwards each call to the PhysicsWorld of the current engine, looked up afresh every time, so no
 * world pointer outlives its engine. When there is no engine, CurrentWorld logs the caller's name
 * and returns null, and each function falls back to a neutral result.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

PhysicsWorld* CurrentWorld(const char* what) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Log::Error("Physics.", what, ": no engine is running");
        return nullptr;
    }
    // System returns a reference, so only the engine check above can make the result null.
    return &engine->System<PhysicsWorld>();
}

} // namespace

namespace Physics {

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask) {
    PhysicsWorld* w = CurrentWorld("Raycast");
    // The null test comes first; on failure hit is left as the caller passed it.
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   int layerMask) {
    PhysicsWorld* w = CurrentWorld("RaycastAll");
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask) {
    PhysicsWorld* w = CurrentWorld("OverlapSphere");
    return w ? w->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

Vector3 Gravity() {
    PhysicsWorld* w = CurrentWorld("Gravity");
    // The fallback equals the gravity a new world starts with.
    return w ? w->Gravity() : Vector3(0.f, -9.81f, 0.f);
}

void SetGravity(const Vector3& gravity) {
    if (PhysicsWorld* w = CurrentWorld("SetGravity")) w->SetGravity(gravity);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = CurrentWorld("IgnoreLayerCollision"))
        w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = CurrentWorld("GetIgnoreLayerCollision");
    // Without an engine this is false, which reads as "the layers collide".
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

} // namespace Physics
