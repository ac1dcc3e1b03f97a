#pragma once
// Which colliders may touch: the layer collision matrix, plus the rules that colliders of one
// body never touch each other and two static colliders are never paired. Bullet asks this when
// it pairs objects and when it pairs the parts of a body.

#include "platform/physics/PhysicsLayers.h"

#include <cstdint>

class btCollisionObject;
class btCollisionShape;

namespace PhysicsDetail {

class LayerFilter {
public:
    LayerFilter();

    bool Collide(int layerA, int layerB) const { return (matrix[layerA] >> layerB) & 1u; }
    void SetCollide(int layerA, int layerB, bool collide);
    bool AnyCollide(uint32_t layersA, uint32_t layersB) const;

    // Whether Bullet should pair these objects at all.
    bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
    // Whether two shapes (parts of colliders) may touch; for Bullet's compound callbacks.
    static bool ShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b);
    // The layer bits a Bullet object stands for (0 for objects that are not ours).
    static uint32_t LayersOf(const btCollisionObject* object);

private:
    PhysicsLayers::Matrix matrix;
};

} // namespace PhysicsDetail
