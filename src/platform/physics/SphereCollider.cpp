/*
 * Hands the sphere's centre and radius on, unscaled, as a ColliderShape.
 */
#include "platform/physics/SphereCollider.h"

PR_DESCRIBE(SphereCollider) {}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}
