#pragma once
// Inside the physics world: one entry per registered collider and rigid body, holding the Bullet
// objects that stand for it and what was last handed to Bullet (to notice changes). Bullet's
// types are only declared here; the files that touch them include Bullet themselves.

#include "platform/engine/MathTypes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace PhysicsDetail {

class LayerFilter;
struct BodyEntry;

// Bullet objects carry their entry as user pointer and one of these as user index.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

constexpr int kAllGroups = -1;     // every object joins every collision group; layers filter instead
constexpr float kTinyMass = 1e-3f; // stands in for a mass of 0 or less

struct ColliderEntry {
    ColliderEntry();
    ~ColliderEntry();

    Collider* collider = nullptr;
    uint64_t serial = 0; // registration order
    const LayerFilter* filter = nullptr;
    BodyEntry* body = nullptr; // the body it moves with, or none
    bool inCompound = false;   // a solid part of `body`
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // static solids and triggers have their own
    bool inWorld = false;

    // What Bullet was last given.
    ColliderShape appliedShape;
    Vector3 appliedScale{1.f};
    bool appliedTrigger = false;
    PhysicMaterial appliedMaterial;
    int layer = 0;
    uint64_t syncedVersion = 0;
    // Placement relative to the body's object (body rotation frame, world units).
    Vector3 bodyOffset{0.f};
    Quaternion bodyRotation{1.f, 0.f, 0.f, 0.f};
    bool rebuild = true;
    bool layerLogged = false;
    // On the world's change list (see ChangeList).
    bool listed = false;
    bool reparented = false; // its transform or an ancestor got a new parent since the last catch-up
    size_t fieldsSlot = 0;
};

// The part of a body's settings that Bullet holds.
struct BodySettings {
    float mass = 1.f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    PhysicMaterial material;
    bool operator==(const BodySettings&) const = default;
};

struct BodyEntry {
    BodyEntry();
    ~BodyEntry();

    Rigidbody* rigidbody = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btRigidBody> native;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> solids; // the compound's children, by registration order
    uint32_t layers = 0;                // one bit per layer among the solids
    bool inWorld = false;
    bool rebuild = true;
    bool placementDirty = false; // a solid may have moved against the body
    BodySettings applied;
    Vector3 comOffset{0.f};      // centre of mass from the object's origin, body rotation frame
    uint64_t writtenVersion = 0; // the transform version after our last write
    bool wasActive = false;      // awake at the start of the step
    bool moveTarget = false;     // MovePosition/MoveRotation applied this step
    Vector3 targetPosition{0.f};
    Quaternion targetRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 stepVelocity{0.f}; // for the relative velocity of contacts
    int depth = 0;             // in the hierarchy; parents write back first
    bool massLogged = false;
};

// The collider's layer, or 0 (logged once) when its object's layer is out of range.
int LayerOf(ColliderEntry& e);

// The collider a Bullet object (and, for a body, its compound child) stands for, or none.
ColliderEntry* ResolveCollider(const btCollisionObject* object, int childIndex);
BodyEntry* BodyOf(const btCollisionObject* object);

} // namespace PhysicsDetail
