/*
 * Hands the box's centre and size, not yet scaled, over as a ColliderShape.
 */
#include "platform/physics/BoxCollider.h"

PR_DESCRIBE(BoxCollider) {}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}
