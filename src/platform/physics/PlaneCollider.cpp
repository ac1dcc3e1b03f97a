/*
 * Describes the ground plane by kind and local centre alone.
 */
#include "platform/physics/PlaneCollider.h"

PR_DESCRIBE(PlaneCollider) {}

ColliderShape PlaneCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Plane;
    s.center = center;
    return s;
}
