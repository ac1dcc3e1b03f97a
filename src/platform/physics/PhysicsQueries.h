#pragma once
// Ray casts and overlap tests against the Bullet world, filtered by layer masks per collider.

#include "platform/engine/MathTypes.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <vector>

class btCollisionWorld;
class Collider;

namespace PhysicsDetail {

class PhysicsQueries {
public:
    // Fills `nearest` with the nearest hit, or `all` with every collider hit (nearest first).
    static bool Raycast(btCollisionWorld& world, const Vector3& origin, const Vector3& direction,
                        float maxDistance, uint32_t mask, RaycastHit* nearest, std::vector<RaycastHit>* all);
    static std::vector<Collider*> OverlapSphere(btCollisionWorld& world, const Vector3& center, float radius,
                                                uint32_t mask);
};

} // namespace PhysicsDetail
