/*
 * Answers touch questions by turning Bullet objects back into the entries stored in their user
 * pointers and looking their layers up in a matrix of bit masks. Filtering happens in two stages:
 * ObjectsMayTouch lets a pair through when any of their layers collide, and ShapesMayTouch then
 * decides for the single parts of a body.
 */
#include "platform/physics/LayerFilter.h"

#include "platform/physics/PhysicsEntries.h"

#include <btBulletCollisionCommon.h>

#include <bit>

namespace PhysicsDetail {

LayerFilter::LayerFilter() : matrix(PhysicsLayers::DefaultCollisionMatrix()) {}

void LayerFilter::SetCollide(int a, int b, bool collide) {
    PhysicsLayers::SetCollide(matrix, a, b, collide);
}

bool LayerFilter::AnyCollide(uint32_t layersA, uint32_t layersB) const {
    // Visits the set bits from the lowest up, as rest & (rest - 1) clears the lowest one: 20 (bits
    // 2 and 4) checks layer 2, becomes 16, checks layer 4, becomes 0.
    for (uint32_t rest = layersA; rest; rest &= rest - 1)
        if (matrix[std::countr_zero(rest)] & layersB) return true;
    return false;
}

uint32_t LayerFilter::LayersOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kColliderObject)
        return 1u << static_cast<const ColliderEntry*>(object->getUserPointer())->layer;
    if (object->getUserIndex() == kBodyObject)
        return static_cast<const BodyEntry*>(object->getUserPointer())->layers;
    return 0;
}

bool LayerFilter::ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
    bool oursA = a->getUserIndex() == kColliderObject || a->getUserIndex() == kBodyObject;
    bool oursB = b->getUserIndex() == kColliderObject || b->getUserIndex() == kBodyObject;
    if (!oursA || !oursB) return true;
    const BodyEntry* bodyA = BodyOf(a);
    const BodyEntry* bodyB = BodyOf(b);
    // A trigger riding on a body has a body here, so it still pairs with static colliders.
    if (!bodyA && !bodyB) return false; // two static colliders
    if (bodyA == bodyB) return false;   // parts of one body
    return AnyCollide(LayersOf(a), LayersOf(b));
}

bool LayerFilter::ShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ea = static_cast<const ColliderEntry*>(a->getUserPointer());
    auto* eb = static_cast<const ColliderEntry*>(b->getUserPointer());
    if (!ea || !eb || !ea->filter) return true;
    return ea->filter->Collide(ea->layer, eb->layer);
}

} // namespace PhysicsDetail
