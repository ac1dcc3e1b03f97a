/*
 * Turns a collider's description into Bullet geometry in two stages. Scale applies the object's
 * scale and cleans the sizes, giving an outline; Volume, Create and WorldBounds then work from
 * that outline without checking it again, so it should come from Scale. The centre is not carried
 * over, which leaves positioning to the caller.
 */
#include "platform/physics/ShapeBuilder.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace PhysicsDetail {

namespace {

constexpr float kMinSize = 1e-4f;
constexpr float kBoxMargin = 0.04f;
// The half size reported for the box around a plane.
constexpr float kEndless = 1e6f;

// Sizes come from scene data: a negative one counts as its length, a broken one as tiny.
float Clean(float v) {
    // Caught before the max below, which cannot be relied on to discard NaN and would let infinity
    // through.
    if (!std::isfinite(v)) {
        Log::Error("collider size ", v, " is not a number; using ", kMinSize);
        return kMinSize;
    }
    return std::max(std::abs(v), kMinSize);
}

Vector3 Clean(const Vector3& v) {
    return Vector3(Clean(v.x), Clean(v.y), Clean(v.z));
}

} // namespace

ScaledOutline ShapeBuilder::Scale(const ColliderShape& shape, const Vector3& lossyScale) {
    // A mirrored object has negative scale, but its collider keeps positive sizes.
    Vector3 s = glm::abs(lossyScale);
    ScaledOutline out;
    out.kind = shape.kind;
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        out.halfExtents = Clean(shape.size * s) * 0.5f;
        break;
    case ColliderShape::Kind::Sphere:
        // A sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 under scale
        // (1, 2, 3) becomes 1.5.
        out.radius = Clean(shape.radius * std::max({s.x, s.y, s.z}));
        break;
    case ColliderShape::Kind::Capsule: {
        int axis = shape.direction;
        if (axis < 0 || axis > 2) {
            Log::Error("capsule direction ", axis, " is not 0, 1 or 2; using 1 (y)");
            axis = 1;
        }
        float along = s[axis];
        // The two axes other than the capsule's own, found by wrapping round: for axis 2 they are
        // 0 and 1.
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        out.axis = axis;
        out.radius = Clean(shape.radius * across);
        float height = Clean(shape.height * along);
        // Height includes both round caps. Radius 0.5 and height 2 along y under scale (1, 2, 3)
        // give radius 1.5, height 4 and half segment 0.5. A capsule shorter than its caps stops at
        // 0 and becomes a sphere.
        out.halfSegment = std::max(0.f, height * 0.5f - out.radius);
        break;
    }
    case ColliderShape::Kind::Plane:
        break; // endless: scale changes nothing
    }
    return out;
}

float ShapeBuilder::Volume(const ScaledOutline& o) {
    constexpr float pi = 3.14159265f;
    switch (o.kind) {
    case ColliderShape::Kind::Box:
        return 8.f * o.halfExtents.x * o.halfExtents.y * o.halfExtents.z;
    case ColliderShape::Kind::Sphere:
        return 4.f / 3.f * pi * o.radius * o.radius * o.radius;
    case ColliderShape::Kind::Capsule:
        return 4.f / 3.f * pi * o.radius * o.radius * o.radius +
               pi * o.radius * o.radius * 2.f * o.halfSegment;
    case ColliderShape::Kind::Plane:
        // An endless plane has no finite volume; 0 gives it no weight in a volume-weighted sum.
        return 0;
    }
    return 0;
}

std::unique_ptr<btCollisionShape> ShapeBuilder::Create(const ScaledOutline& o) {
    switch (o.kind) {
    case ColliderShape::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBullet(o.halfExtents));
        // Bullet keeps the margin inside the box; thin boxes need a thinner one.
        float smallest = std::min({o.halfExtents.x, o.halfExtents.y, o.halfExtents.z});
        // A smallest half size of 0.05 gets a margin of 0.025; from 0.08 upwards the full 0.04
        // applies.
        box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(o.radius);
    case ColliderShape::Kind::Capsule: {
        // Bullet's capsule takes the distance between the cap centres, not the total height.
        float length = o.halfSegment * 2.f;
        if (o.axis == 0) return std::make_unique<btCapsuleShapeX>(o.radius, length);
        if (o.axis == 2) return std::make_unique<btCapsuleShapeZ>(o.radius, length);
        return std::make_unique<btCapsuleShape>(o.radius, length);
    }
    case ColliderShape::Kind::Plane:
        return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.f);
    }
    return std::make_unique<btSphereShape>(kMinSize);
}

Bounds ShapeBuilder::WorldBounds(const ScaledOutline& o, const Vector3& center, const Quaternion& rotation) {
    Bounds b;
    b.center = center;
    switch (o.kind) {
    case ColliderShape::Kind::Box: {
        // Column i is the box's own axis i in world space. Adding the absolute columns, each times
        // its half size, gives the enclosing box: (2, 1, 1) turned 90 degrees about y becomes (1,
        // 1, 2).
        glm::mat3 m = glm::mat3_cast(rotation);
        for (int i = 0; i < 3; ++i)
            b.extents += glm::abs(m[i]) * o.halfExtents[i];
        break;
    }
    case ColliderShape::Kind::Sphere:
        b.extents = Vector3(o.radius);
        break;
    case ColliderShape::Kind::Capsule: {
        Vector3 axis(0.f);
        axis[o.axis] = 1.f;
        // The segment's reach along each world axis, plus the radius all round: upright with half
        // segment 0.5 and radius 1.5 gives (1.5, 2, 1.5).
        b.extents = glm::abs(rotation * axis) * o.halfSegment + Vector3(o.radius);
        break;
    }
    case ColliderShape::Kind::Plane:
        b.extents = Vector3(kEndless);
        break;
    }
    return b;
}

} // namespace PhysicsDetail
