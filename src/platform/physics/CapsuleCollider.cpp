/*
 * Hands the capsule's outline over as a ColliderShape, its fields unscaled and unchecked.
 */
#include "platform/physics/CapsuleCollider.h"

PR_DESCRIBE(CapsuleCollider) {}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}
