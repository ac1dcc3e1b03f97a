/*
 * Runs ray casts and sphere overlaps in two stages: Bullet finds candidate objects, then each
 * collider is checked against the mask through its entry. Rays gather hit records through a Bullet
 * callback and turn them into RaycastHit values afterwards; overlaps take the objects near the
 * ball and test each outline with plain geometry. Both read what Bullet and the entries currently
 * hold, so the world has to be synced before the call.
 */
#include "platform/physics/PhysicsQueries.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/LayerFilter.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/ShapeBuilder.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace PhysicsDetail {

namespace {

// One raw hit; fraction runs from 0 at the ray's start to 1 at its end.
struct RayHitRecord {
    ColliderEntry* entry = nullptr;
    float fraction = 1.f;
    Vector3 normal{0.f};
};

// Collects hits on colliders whose layer is in the mask; compound bodies report which part
// was hit through the shape info.
struct RayCollector : btCollisionWorld::RayResultCallback {
    uint32_t mask = 0;
    bool collectAll = false;
    std::vector<RayHitRecord> hits;

    // A coarse test: for a body these are the layers of all its parts together, so addSingleResult
    // has to check the part that was really hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (LayerFilter::LayersOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) & mask) !=
               0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index in m_triangleIndex. An object with a
        // single shape brings no shape info, and ResolveCollider does not use the index for it.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = ResolveCollider(r.m_collisionObject, child);
        // Returning the unchanged fraction drops this hit without shortening the ray, so a
        // masked-out part does not hide what lies behind it.
        if (!e || !e->collider || !((1u << e->layer) & mask)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RayHitRecord hit{e, r.m_hitFraction, glm::normalize(FromBullet(n))};
        if (collectAll) {
            hits.push_back(hit);
            // The closest fraction is left alone here, since lowering it would make Bullet skip
            // the colliders further out.
            return m_closestHitFraction;
        }
        if (hits.empty() || hit.fraction < hits[0].fraction) hits.assign(1, hit);
        // Shortens the ray to this hit, so Bullet can discard whatever lies beyond it.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

RaycastHit MakeHit(const RayHitRecord& r, const Vector3& origin, const Vector3& direction, float length) {
    RaycastHit hit;
    hit.collider = r.entry->collider;
    hit.rigidbody = r.entry->body ? r.entry->body->rigidbody : nullptr;
    hit.gameObject = hit.collider->gameObject;
    // A hit on a part of a body reports the body's transform, while gameObject above stays the
    // collider's own.
    hit.transform = hit.rigidbody ? hit.rigidbody->transform : hit.collider->transform;
    // Needs a direction of length 1: fraction 0.25 on a ray of length 40 gives a distance of 10
    // and a point 10 units along.
    hit.distance = r.fraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = r.normal;
    return hit;
}

struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Uses the shape and scale last applied but the transform's present place. Touching exactly at the
// surface counts as an overlap.
bool TouchesSphere(const ColliderEntry& e, const Vector3& center, float radius) {
    const Transform& t = *e.collider->transform;
    ScaledOutline o = ShapeBuilder::Scale(e.appliedShape, e.appliedScale);
    Vector3 c = t.TransformPoint(e.appliedShape.center);
    Quaternion rot = t.Rotation();
    switch (o.kind) {
    case ColliderShape::Kind::Sphere:
        return glm::length(center - c) <= radius + o.radius;
    case ColliderShape::Kind::Box: {
        // Turns the ball's centre into the box's own axes, where clamping gives the nearest point
        // of the box. With half extents of 1 and a local centre of (3, 0, 0) that point is (1, 0,
        // 0), so a radius of 2 or more touches. A centre inside the box has distance 0.
        Vector3 local = glm::inverse(rot) * (center - c);
        Vector3 nearest = glm::clamp(local, -o.halfExtents, o.halfExtents);
        return glm::length(local - nearest) <= radius;
    }
    case ColliderShape::Kind::Capsule: {
        Vector3 axis(0.f);
        axis[o.axis] = 1.f;
        axis = rot * axis;
        // Finds the nearest point on the capsule's inner segment; from there the test is the same
        // as for a sphere.
        float along = Math::Clamp(glm::dot(center - c, axis), -o.halfSegment, o.halfSegment);
        return glm::length(center - (c + axis * along)) <= radius + o.radius;
    }
    case ColliderShape::Kind::Plane: // solid below
        // This is a signed height, so a centre below the surface is negative and passes at any
        // depth.
        return glm::dot(center - c, rot * Vector3(0, 1, 0)) <= radius;
    }
    return false;
}

} // namespace

bool PhysicsQueries::Raycast(btCollisionWorld& world, const Vector3& origin, const Vector3& direction,
                             float maxDistance, uint32_t mask, RaycastHit* nearest,
                             std::vector<RaycastHit>* all) {
    // The direction must not be zero and maxDistance must be finite, or the end point below is not
    // a usable number.
    Vector3 dir = glm::normalize(direction);
    Vector3 to = origin + dir * maxDistance;
    RayCollector collector;
    collector.mask = mask;
    collector.collectAll = all != nullptr;
    world.rayTest(ToBullet(origin), ToBullet(to), collector);
    if (collector.hits.empty()) return false;
    if (nearest) *nearest = MakeHit(collector.hits[0], origin, dir, maxDistance);
    if (all) {
        auto& hits = collector.hits;
        // Bullet reports hits in no useful order; equal fractions fall back to registration order
        // so that the result is repeatable.
        std::sort(hits.begin(), hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
            if (a.fraction != b.fraction) return a.fraction < b.fraction;
            return a.entry->serial < b.entry->serial;
        });
        for (size_t i = 0; i < hits.size(); ++i) {
            bool seen = false;
            // A collider reported more than once keeps its nearest hit, because the list is
            // already sorted.
            for (size_t j = 0; j < i && !seen; ++j)
                seen = hits[j].entry == hits[i].entry;
            if (!seen) all->push_back(MakeHit(hits[i], origin, dir, maxDistance));
        }
    }
    return true;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(btCollisionWorld& world, const Vector3& center,
                                                     float radius, uint32_t mask) {
    AabbCollector candidates;
    // Tests the cube around the ball, so the candidates can include objects that only reach into
    // its corners.
    world.getBroadphase()->aabbTest(ToBullet(center - Vector3(radius)), ToBullet(center + Vector3(radius)),
                                    candidates);
    std::vector<ColliderEntry*> found;
    auto consider = [&](ColliderEntry* e) {
        if (e && e->collider && ((1u << e->layer) & mask) && TouchesSphere(*e, center, radius))
            found.push_back(e);
    };
    // A body is opened up into its parts, each with its own layer and outline; slots emptied by
    // parts that left are skipped.
    for (const btCollisionObject* o : candidates.objects) {
        if (o->getUserIndex() == kColliderObject)
            consider(static_cast<ColliderEntry*>(o->getUserPointer()));
        else if (o->getUserIndex() == kBodyObject)
            for (ColliderEntry* e : static_cast<BodyEntry*>(o->getUserPointer())->solids)
                if (e && e->inCompound) consider(e);
    }
    // Sorting by serial gives the result its order and also puts duplicates side by side, which
    // std::unique relies on.
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderEntry* e : found)
        out.push_back(e->collider);
    return out;
}

} // namespace PhysicsDetail
