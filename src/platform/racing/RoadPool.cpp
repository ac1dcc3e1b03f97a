/*
 * Recycles child pieces by comparing their world z with the followed object's, then moving them in
 * local z.
 */
#include "platform/racing/RoadPool.h"

#include <algorithm>

PR_DESCRIBE(RoadPool) {}

float RoadPool::FollowedZ() const {
    if (GameObject* f = follow.Get()) return f->transform.Position().z;
    if (GameObject* p = GameObject::FindWithTag("Player")) return p->transform.Position().z;
    return 0;
}

void RoadPool::LateUpdate() {
    auto& pieces = transform->Children();
    if (pieces.empty()) return;
    float z = FollowedZ();
    float frontZ = -1e30f;
    for (Transform* t : pieces)
        frontZ = std::max(frontZ, t->LocalPosition().z);
    for (Transform* t : pieces) {
        if (transform->TransformPoint(t->LocalPosition()).z + recycleBehind >= z) continue;
        Vector3 p = t->LocalPosition();
        // Advancing the front keeps pieces recycled in one pass from overlapping: with the front
        // at 200 and length 100, they land at 300, then 400.
        frontZ += pieceLength;
        t->SetLocalPosition(Vector3(p.x, p.y, frontZ));
        ++recycled;
    }
}
