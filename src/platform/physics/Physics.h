#pragma once
// Queries and settings of the running engine's physics world (Engine::Current()). Queries see
// the world as the transforms place it now, and they hit trigger colliders too. Without a
// running engine they log an error and find nothing.

#include "platform/engine/MathTypes.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/RaycastHit.h"

#include <limits>
#include <vector>

class Collider;

namespace Physics {

constexpr int AllLayers = -1;
constexpr int IgnoreRaycastLayer = 1 << PhysicsLayers::IgnoreRaycast;
constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
constexpr float Infinity = std::numeric_limits<float>::infinity();
// Rays asked to go on forever stop this far out.
constexpr float MaxRayDistance = 10000.f;

// The nearest hit along the ray within maxDistance on a layer of layerMask.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers);
// Every collider the ray passes, nearest first, each once.
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
// Colliders touching or inside the ball, in the order they joined the world.
std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers);

Vector3 Gravity();
void SetGravity(const Vector3& gravity);

// Layer pairs that pass through each other and never report contacts or triggers.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

} // namespace Physics
