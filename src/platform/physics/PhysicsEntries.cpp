/*
 * Maps Bullet objects back to the entries behind them, using the user index to know which type the
 * user pointer holds. A pointer is cast only after its index has been checked, and objects with
 * another index give null.
 */
#include "platform/physics/PhysicsEntries.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsLayers.h"

#include <btBulletDynamicsCommon.h>

namespace PhysicsDetail {

// Defined here, where Bullet's types are complete: the entries' unique_ptr members need that to
// delete what they hold.
ColliderEntry::ColliderEntry() = default;
ColliderEntry::~ColliderEntry() = default;
BodyEntry::BodyEntry() = default;
BodyEntry::~BodyEntry() = default;

int LayerOf(ColliderEntry& e) {
    int layer = e.collider->gameObject->layer;
    if (PhysicsLayers::InRange(layer)) return layer;
    // The flag stays set for the entry's life, so a second bad layer number is not logged.
    if (!e.layerLogged) {
        Log::Error("object '", e.collider->gameObject->GetName(), "' is on layer ", layer,
                   ", which does not exist; physics treats it as layer 0");
        e.layerLogged = true;
    }
    return 0;
}

ColliderEntry* ResolveCollider(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderEntry*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    auto* body = static_cast<BodyEntry*>(object->getUserPointer());
    // The slot itself may be null after a part has left the body, so callers must check the
    // result.
    if (childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) return nullptr;
    return body->solids[static_cast<size_t>(childIndex)];
}

BodyEntry* BodyOf(const btCollisionObject* object) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderEntry*>(object->getUserPointer())->body;
    if (object->getUserIndex() == kBodyObject) return static_cast<BodyEntry*>(object->getUserPointer());
    return nullptr;
}

} // namespace PhysicsDetail
