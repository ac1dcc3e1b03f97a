/*
 * Passes velocities, forces and sleep requests straight to the Bullet body while one is attached.
 * Without one, velocities are kept in fields, moves go to the transform and forces are dropped.
 * Placement is read from the transform even when a Bullet body exists. Work that cannot be done at
 * once is left behind for later: target placements and angular accelerations in pending fields, a
 * changed centre of mass as a rebuild flag on the entry.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

using PhysicsDetail::FromBullet;
using PhysicsDetail::ToBullet;

PR_DESCRIBE(Rigidbody) {
    type.Operation("Sleep", &Rigidbody::Sleep);
    type.Operation("WakeUp", &Rigidbody::WakeUp);
    type.Property("velocity", &Rigidbody::Velocity);
    type.Property("isKinematic", &Rigidbody::isKinematic);
    type.Property("mass", &Rigidbody::mass);
}

Rigidbody::~Rigidbody() {
    // Covers destruction while still registered; a body that never joined a world has nothing to
    // leave.
    if (world) world->Unregister(*this);
}

void Rigidbody::OnEnable() {
    gameObject->GetEngine().System<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
    if (world) world->Unregister(*this);
}

// ---- velocities ---------------------------------------------------------------------------------

Vector3 Rigidbody::Velocity() const {
    return native ? FromBullet(native->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!native) {
        velocity = v;
        return;
    }
    // Bullet does not apply the linear factor when a velocity is set directly, so it is multiplied
    // in here; an axis with factor 0 gets no velocity.
    native->setLinearVelocity(ToBullet(v) * native->getLinearFactor());
    native->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return native ? FromBullet(native->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!native) {
        angularVelocity = w;
        return;
    }
    native->setAngularVelocity(ToBullet(w) * native->getAngularFactor());
    native->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Turning adds w × r, with r measured from the centre of mass: 2 rad/s about y at a point 3
    // along x adds (0, 0, -6).
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

// ---- placement ----------------------------------------------------------------------------------

Vector3 Rigidbody::Position() const {
    return transform->Position();
}
Quaternion Rigidbody::Rotation() const {
    return transform->Rotation();
}
void Rigidbody::SetPosition(const Vector3& p) {
    transform->SetPosition(p);
}
void Rigidbody::SetRotation(const Quaternion& r) {
    transform->SetRotation(r);
}

void Rigidbody::MovePosition(const Vector3& p) {
    // Only the latest target is kept: a second call before it is consumed replaces the first.
    if (native)
        pendingPosition = p;
    else
        transform->SetPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& r) {
    if (native)
        pendingRotation = glm::normalize(r);
    else
        transform->SetRotation(r);
}

// ---- forces -------------------------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Both flags are tested because the field can be changed before the Bullet body has taken it
    // over.
    if (!native || isKinematic || native->isKinematicObject()) return;
    btVector3 f = ToBullet(force);
    switch (mode) {
    case ForceMode::Force:
        native->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Dividing by the inverse mass multiplies by the mass: at mass 2 the inverse is 0.5, so an
        // acceleration of 3 becomes a force of 6.
        native->applyCentralForce(f / native->getInvMass());
        break;
    case ForceMode::Impulse:
        native->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        native->setLinearVelocity(native->getLinearVelocity() + f * native->getLinearFactor());
        break;
    }
    native->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!native || isKinematic || native->isKinematicObject()) return;
    btVector3 t = ToBullet(torque);
    switch (mode) {
    case ForceMode::Force:
        native->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Summed rather than applied, since a torque for it depends on the inertia about the
        // turning axis, not just the mass. Two calls with (0, 1, 0) and (0, 2, 0) leave (0, 3, 0).
        pendingAngularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        native->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        native->setAngularVelocity(native->getAngularVelocity() + t * native->getAngularFactor());
        break;
    }
    native->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    AddForce(force, mode);
    // The off-centre part becomes a torque, arm × force: 10 along y applied 2 along x from the
    // centre gives (0, 0, 20). A force through the centre gives none.
    AddTorque(glm::cross(position - WorldCenterOfMass(), force), mode);
}

// ---- centre of mass -----------------------------------------------------------------------------

Vector3 Rigidbody::CenterOfMass() const {
    return customCenterOfMass.value_or(autoCenterOfMass);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass = local;
    // CenterOfMass() returns the new value at once, while the Bullet body waits for the rebuild.
    // Without an entry the stored value is enough.
    if (entry) entry->rebuild = true;
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass.reset();
    if (entry) entry->rebuild = true;
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    return transform->TransformPoint(CenterOfMass());
}

// ---- sleep --------------------------------------------------------------------------------------

void Rigidbody::Sleep() {
    if (!native || native->isKinematicObject()) return;
    // Velocities are cleared first so that waking the body later does not resume its old motion.
    native->setLinearVelocity(btVector3(0, 0, 0));
    native->setAngularVelocity(btVector3(0, 0, 0));
    native->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (native) native->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A body outside the world counts as awake.
    return native && native->getActivationState() == ISLAND_SLEEPING;
}
