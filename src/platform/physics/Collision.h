#pragma once
// What a component receives when one of its colliders touches another one. The record and its
// pointers are valid for the duration of the callback only.

#include "platform/engine/MathTypes.h"

#include <vector>

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0.f};
    Vector3 normal{0.f};  // from the other collider toward this one
    float separation = 0; // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other collider's object
    Rigidbody* rigidbody = nullptr;   // the other collider's body, or none
    Transform* transform = nullptr;   // the other body's transform, else the other collider's
    // The other side's velocity minus this side's, taken before the step (for an enter: the
    // step of first contact, so its length is the impact speed).
    Vector3 relativeVelocity{0.f};
    Vector3 impulse{0.f};               // total contact impulse the step applied to this side
    std::vector<ContactPoint> contacts; // empty for an exit

    int ContactCount() const { return static_cast<int>(contacts.size()); }
};
