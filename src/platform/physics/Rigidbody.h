#pragma once
// A body moved by the physics world. Its colliders are the solid colliders on its object and on
// children that have no body of their own; together they give it its shape and, unless set,
// its centre of mass. A kinematic body is not moved by forces: it follows its transform (and
// MovePosition / MoveRotation, which give it a velocity that pushes others).
//
// The plain fields take effect at the next physics step. Setting the transform of a body
// teleports it there, keeping its velocity.

#include "platform/engine/Component.h"
#include "platform/engine/MathTypes.h"

#include <optional>

class PhysicsWorld;
class btRigidBody;

namespace PhysicsDetail {
struct BodyEntry;
class BodySync;
} // namespace PhysicsDetail

enum class ForceMode {
    Force,          // continuous, mass-dependent (N); spread over the next step
    Acceleration,   // continuous, ignores mass (m/s²)
    Impulse,        // at once, mass-dependent (N·s)
    VelocityChange, // at once, ignores mass (m/s)
};

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Component {
    PR_COMPONENT(Rigidbody, Component)
public:
    ~Rigidbody() override;

    float mass = 1.f;               // kg; values of 0 or less are taken as a tiny mass
    float drag = 0.f;               // slows the velocity by drag × dt each step
    float angularDrag = 0.05f;      // the same for the turning speed
    float maxAngularVelocity = 7.f; // rad/s
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const; // rad/s, world axes
    void SetAngularVelocity(const Vector3& w);

    // Where the body is; setting these teleports it (as setting its transform does).
    Vector3 Position() const;
    Quaternion Rotation() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    // Moves the body there during the next step: a kinematic body sweeps there with the matching
    // velocity, a dynamic one is put there.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& r);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force); // body axes
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Local to the body's object. Until set, it is the volume-weighted centre of the solid colliders.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsDetail::BodySync;

    PhysicsWorld* world = nullptr;
    PhysicsDetail::BodyEntry* entry = nullptr;
    btRigidBody* native = nullptr;

    // Kept while the body is out of the world, and handed over when it joins.
    Vector3 velocity{0.f};
    Vector3 angularVelocity{0.f};
    std::optional<Vector3> customCenterOfMass;
    Vector3 autoCenterOfMass{0.f};
    std::optional<Vector3> pendingPosition;
    std::optional<Quaternion> pendingRotation;
    Vector3 pendingAngularAcceleration{0.f};
};
