#pragma once
// One hit of a ray cast. The pointers stay valid until destroyed objects are next removed (the
// end of the frame); hold a Ref to keep one longer.

#include "platform/engine/MathTypes.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;   // the collider's body, or none
    GameObject* gameObject = nullptr; // the collider's object
    Transform* transform = nullptr;   // the body's transform, else the collider's
    Vector3 point{0.f};
    Vector3 normal{0.f}; // surface normal at the hit, facing the ray
    float distance = 0;  // from the ray's origin
};
