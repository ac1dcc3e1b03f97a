/*
 * Keeps rigid bodies and the game's transforms in agreement around a Bullet step. Sync carries
 * changes from the game into the native body, BeforeStep applies drag and turning, and AfterStep
 * writes the new placement back, relying on the `wasActive` that BeforeStep noted. Each write back
 * records the transform's version, so a differing version in Sync means something else moved it.
 * Bullet places a body by its centre of mass, so NativePlacement adds `comOffset` and AfterStep
 * takes it off again.
 */
#include "platform/physics/BodySync.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeBuilder.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace PhysicsDetail {

namespace {

constexpr float kSleepLinear = 0.1f;  // m/s below which a body may fall asleep
constexpr float kSleepAngular = 0.1f; // rad/s

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

// Gives 1 for a free axis and 0 for a frozen one: with only y frozen, (1, 0, 1).
btVector3 FreeAxes(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    return btVector3(HasConstraint(c, x) ? 0.f : 1.f, HasConstraint(c, y) ? 0.f : 1.f,
                     HasConstraint(c, z) ? 0.f : 1.f);
}

} // namespace

// ---- catching up --------------------------------------------------------------------------------

BodySettings BodySync::SettingsOf(const BodyEntry& b) const {
    const Rigidbody& rb = *b.rigidbody;
    BodySettings s;
    s.mass = rb.mass;
    s.useGravity = rb.useGravity;
    s.isKinematic = rb.isKinematic;
    s.constraints = rb.constraints;
    // The first solid decides the material of the whole body; Build sorts them by serial, so the
    // choice does not depend on the order they were added.
    for (const ColliderEntry* e : b.solids)
        if (e) {
            s.material = e->appliedMaterial;
            break;
        }
    return s;
}

btTransform BodySync::NativePlacement(const BodyEntry& b, const Vector3& position,
                                      const Quaternion& rotation) {
    // With the position at (2, 0, 0), no rotation and an offset of (0, 1, 0), Bullet's origin lies
    // at (2, 1, 0).
    return ToBullet(position + rotation * b.comOffset, rotation);
}

void BodySync::AddToWorld(BodyEntry& b) {
    if (b.inWorld) return;
    world.addRigidBody(b.native.get(), kAllGroups, kAllGroups);
    // Has to follow addRigidBody, which may give the body the world's own gravity.
    ApplyGravity(b);
    b.inWorld = true;
}

void BodySync::ApplyGravity(BodyEntry& b) {
    bool falls = b.applied.useGravity && !b.applied.isKinematic;
    b.native->setGravity(falls ? ToBullet(gravity) : btVector3(0, 0, 0));
}

void BodySync::RemoveFromWorld(BodyEntry& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.native.get());
    b.inWorld = false;
}

void BodySync::MarkSolidsSynced(BodyEntry& b) {
    for (ColliderEntry* e : b.solids)
        if (e) e->syncedVersion = e->collider->transform->Version();
}

void BodySync::Sync(BodyEntry& b) {
    const Transform& t = *b.rigidbody->transform;
    if (b.rebuild) {
        Build(b);
    } else {
        bool teleported = t.Version() != b.writtenVersion;
        if (b.placementDirty || teleported) {
            if (SolidsMovedWithin(b))
                Build(b);
            else if (teleported)
                Teleport(b);
            MarkSolidsSynced(b);
            b.placementDirty = false;
        }
        BodySettings s = SettingsOf(b);
        if (!(s == b.applied)) {
            // Taken out and added again so that Bullet files the body under its new flags and
            // AddToWorld sets its gravity afresh.
            RemoveFromWorld(b);
            ApplySettings(b, s);
            AddToWorld(b);
        }
    }
    // Last, because it needs the final `comOffset` and kinematic state, and a requested move wins
    // over a teleport.
    ApplyMove(b);
}

bool BodySync::SolidsMovedWithin(const BodyEntry& b) const {
    const Transform& t = *b.rigidbody->transform;
    Vector3 p = t.Position();
    Quaternion inverse = glm::inverse(t.Rotation());
    for (const ColliderEntry* e : b.solids) {
        if (!e) continue;
        const Transform& ct = *e->collider->transform;
        Vector3 offset = inverse * (ct.TransformPoint(e->appliedShape.center) - p);
        Quaternion rotation = inverse * ct.Rotation();
        if (glm::length(offset - e->bodyOffset) > 1e-4f) return true;
        // abs, because q and -q are the same rotation. The dot product is the cosine of half the
        // angle between them, so the tolerance is about 0.16 degrees.
        if (std::abs(glm::dot(rotation, e->bodyRotation)) < 1.f - 1e-6f) return true;
        if (ct.LossyScale() != e->appliedScale) return true;
    }
    return false;
}

void BodySync::Build(BodyEntry& b) {
    RemoveFromWorld(b);
    Rigidbody& rb = *b.rigidbody;
    const Transform& t = *rb.transform;
    std::erase(b.solids, nullptr);
    std::sort(b.solids.begin(), b.solids.end(), [](auto* x, auto* y) { return x->serial < y->serial; });

    Vector3 p = t.Position();
    Quaternion r = t.Rotation();
    Quaternion inverse = glm::inverse(r);
    float volume = 0;
    Vector3 weighted(0.f);
    b.layers = 0;
    std::erase_if(b.solids, [](ColliderEntry* e) {
        if (e->collider->Shape().kind != ColliderShape::Kind::Plane) return false;
        Log::Error("plane collider on '", e->collider->gameObject->GetName(),
                   "' is moved by a rigid body: a plane can only be static ground; it is left out");
        return true;
    });
    for (ColliderEntry* e : b.solids) {
        Collider& c = *e->collider;
        const Transform& ct = *c.transform;
        e->appliedShape = c.Shape();
        e->appliedScale = ct.LossyScale();
        e->appliedTrigger = false;
        e->appliedMaterial = c.material;
        e->layer = LayerOf(*e);
        e->bodyOffset = inverse * (ct.TransformPoint(e->appliedShape.center) - p);
        e->bodyRotation = glm::normalize(inverse * ct.Rotation());
        ScaledOutline outline = ShapeBuilder::Scale(e->appliedShape, e->appliedScale);
        // Volumes act as weights: volumes 1 and 3 at x = 0 and x = 4 put the centre at 12 / 4 = 3.
        float v = ShapeBuilder::Volume(outline);
        volume += v;
        weighted += e->bodyOffset * v;
        e->shape = ShapeBuilder::Create(outline);
        e->shape->setUserPointer(e);
        e->syncedVersion = ct.Version();
        e->rebuild = false;
        b.layers |= 1u << e->layer;
    }
    Vector3 scale = t.LossyScale();
    // A custom centre is in unscaled local units, so it is multiplied by the scale; the automatic
    // one is divided by it before the rigid body gets it.
    if (rb.customCenterOfMass) {
        b.comOffset = *rb.customCenterOfMass * scale;
    } else {
        b.comOffset = volume > 0 ? weighted / volume : Vector3(0.f);
        for (int i = 0; i < 3; ++i)
            rb.autoCenterOfMass[i] = scale[i] != 0 ? b.comOffset[i] / scale[i] : 0.f;
    }

    auto compound = std::make_unique<btCompoundShape>();
    // Child shapes sit relative to the centre of mass, which is the compound's origin. The
    // compound does not own them; the entries do.
    for (ColliderEntry* e : b.solids)
        compound->addChildShape(ToBullet(e->bodyOffset - b.comOffset, e->bodyRotation), e->shape.get());
    // The native body must point at the new compound before the assignment below destroys the old
    // one.
    b.native->setCollisionShape(compound.get());
    b.compound = std::move(compound);

    ApplySettings(b, SettingsOf(b));
    btTransform placement = NativePlacement(b, p, r);
    b.native->setWorldTransform(placement);
    // Setting both placements keeps Bullet from reading the jump as a velocity on a kinematic
    // body.
    b.native->setInterpolationWorldTransform(placement);
    b.native->updateInertiaTensor();
    AddToWorld(b);
    if (!b.applied.isKinematic) b.native->activate(true);
    b.writtenVersion = t.Version();
    b.rebuild = false;
    b.placementDirty = false;
    b.depth = Depth(t);
    orderChanged = true;
}

void BodySync::ApplySettings(BodyEntry& b, const BodySettings& s) {
    btRigidBody& n = *b.native;
    float mass = s.mass;
    // The negated test also catches NaN, and isfinite catches infinity. The error is logged once
    // per body.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!b.massLogged)
            Log::Error("rigid body on '", b.rigidbody->gameObject->GetName(), "' has mass ", mass, "; using ",
                       kTinyMass);
        b.massLogged = true;
        mass = kTinyMass;
    }
    int flags = n.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    bool wasKinematic = n.getActivationState() == DISABLE_DEACTIVATION;
    if (s.isKinematic) {
        n.setMassProps(0, btVector3(0, 0, 0));
        // Follows setMassProps because a zero mass marks the body static there; these flags
        // replace that mark.
        n.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        n.forceActivationState(DISABLE_DEACTIVATION);
        n.setLinearVelocity(btVector3(0, 0, 0));
        n.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass); // a body without solid parts
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
        n.setMassProps(mass, inertia);
        n.setCollisionFlags(flags);
        if (wasKinematic) {
            // Forced, because setActivationState does not leave DISABLE_DEACTIVATION. The velocity
            // came from kinematic moves and is dropped.
            n.forceActivationState(ACTIVE_TAG);
            n.setLinearVelocity(btVector3(0, 0, 0));
            n.setAngularVelocity(btVector3(0, 0, 0));
        }
        n.activate(true);
    }
    using C = RigidbodyConstraints;
    btVector3 linear = FreeAxes(s.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    btVector3 angular = FreeAxes(s.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    n.setLinearFactor(linear);
    n.setAngularFactor(angular);
    // The factors hold back new impulses, so speed already present on a frozen axis is removed
    // here.
    n.setLinearVelocity(n.getLinearVelocity() * linear);
    n.setAngularVelocity(n.getAngularVelocity() * angular);
    if (s.useGravity)
        n.setFlags(n.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        n.setFlags(n.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    n.setFriction(s.material.friction);
    n.setRestitution(s.material.bounciness);
    n.setDamping(0, 0); // drag is applied by the step itself
    n.setSleepingThresholds(kSleepLinear, kSleepAngular);
    n.updateInertiaTensor();
    // Keeps the mass as asked for, not kTinyMass, since Sync compares it with the rigid body's own
    // value.
    b.applied = s;
}

// The game moved the body's transform: put it there, keeping its velocity.
void BodySync::Teleport(BodyEntry& b) {
    const Transform& t = *b.rigidbody->transform;
    btTransform placement = NativePlacement(b, t.Position(), t.Rotation());
    b.native->setWorldTransform(placement);
    b.native->setInterpolationWorldTransform(placement);
    b.native->updateInertiaTensor();
    if (b.inWorld) world.updateSingleAabb(b.native.get());
    if (!b.applied.isKinematic) b.native->activate(true);
    b.writtenVersion = t.Version();
}

void BodySync::ApplyMove(BodyEntry& b) {
    Rigidbody& rb = *b.rigidbody;
    if (!rb.pendingPosition && !rb.pendingRotation) return;
    const Transform& t = *rb.transform;
    b.targetPosition = rb.pendingPosition.value_or(t.Position());
    b.targetRotation = rb.pendingRotation.value_or(t.Rotation());
    rb.pendingPosition.reset();
    rb.pendingRotation.reset();
    btTransform placement = NativePlacement(b, b.targetPosition, b.targetRotation);
    b.native->setWorldTransform(placement);
    if (b.applied.isKinematic) {
        // The interpolation placement stays where it was, so Bullet gives the body the velocity of the move.
        b.moveTarget = true;
    } else {
        b.native->setInterpolationWorldTransform(placement);
        b.native->activate(true);
    }
    if (b.inWorld) world.updateSingleAabb(b.native.get());
}

// ---- the step -----------------------------------------------------------------------------------

void BodySync::CapTurning(BodyEntry& b) {
    btRigidBody& n = *b.native;
    btVector3 w = n.getAngularVelocity() * n.getAngularFactor();
    float limit = std::max(0.f, b.rigidbody->maxAngularVelocity);
    // A length of 14 against a limit of 7 halves the vector. A zero vector never gets here, as the
    // limit is at least 0, so normalized does not divide by zero.
    if (w.length() > limit) w = w.normalized() * limit;
    n.setAngularVelocity(w);
}

void BodySync::BeforeStep(BodyEntry& b, float dt) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& n = *b.native;
    if (!b.inWorld || b.applied.isKinematic) {
        b.wasActive = b.inWorld;
        // Dropped, so it does not pile up and strike when the body becomes dynamic.
        rb.pendingAngularAcceleration = Vector3(0.f);
        return;
    }
    if (rb.pendingAngularAcceleration != Vector3(0.f)) {
        n.setAngularVelocity(n.getAngularVelocity() +
                             ToBullet(rb.pendingAngularAcceleration * dt) * n.getAngularFactor());
        n.activate(true);
        rb.pendingAngularAcceleration = Vector3(0.f);
    }
    b.wasActive = n.isActive();
    b.stepVelocity = FromBullet(n.getLinearVelocity());
    if (!b.wasActive) return;
    // Dividing slows a body without reversing it, however large drag * dt is: 10 m/s with drag 1
    // and dt 0.02 becomes about 9.8.
    n.setLinearVelocity(n.getLinearVelocity() / (1.f + std::max(0.f, rb.drag) * dt));
    n.setAngularVelocity(n.getAngularVelocity() / (1.f + std::max(0.f, rb.angularDrag) * dt));
    CapTurning(b);
}

void BodySync::AfterStep(BodyEntry& b) {
    if (!b.inWorld) return;
    btRigidBody& n = *b.native;
    Transform& t = *b.rigidbody->transform;
    if (b.applied.isKinematic) {
        b.stepVelocity = FromBullet(n.getLinearVelocity());
        if (b.moveTarget) {
            t.SetPositionAndRotation(b.targetPosition, b.targetRotation);
            b.writtenVersion = t.Version();
            MarkSolidsSynced(b);
            b.moveTarget = false;
        }
        return;
    }
    // Skips a body asleep before and after the step. One that fell asleep or woke during it may
    // have moved, so it is written.
    if (!b.wasActive && !n.isActive()) return;
    CapTurning(b);
    const btTransform& placement = n.getWorldTransform();
    Quaternion r = FromBullet(placement.getRotation());
    t.SetPositionAndRotation(FromBullet(placement.getOrigin()) - r * b.comOffset, r);
    // Without the new version, the next Sync would take this write for a teleport by the game.
    b.writtenVersion = t.Version();
    MarkSolidsSynced(b);
}

} // namespace PhysicsDetail
