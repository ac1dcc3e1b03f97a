/*
 * Derives six clip planes from a projection-view matrix and tests boxes against them, with each
 * plane scaled to unit normal length so that distances compare directly with box sizes.
 */
#include "platform/render/Frustum.h"

#include <cmath>

Frustum Frustum::FromMatrix(const Matrix4& m) {
    Frustum f;
    // Rows of the matrix (glm is column-major).
    Vector4 row[4];
    for (int r = 0; r < 4; ++r)
        row[r] = Vector4(m[0][r], m[1][r], m[2][r], m[3][r]);
    f.planes[0] = row[3] + row[0]; // left
    f.planes[1] = row[3] - row[0]; // right
    f.planes[2] = row[3] + row[1]; // bottom
    f.planes[3] = row[3] - row[1]; // top
    f.planes[4] = row[3] + row[2]; // near
    f.planes[5] = row[3] - row[2]; // far
    for (Vector4& p : f.planes) {
        float len = glm::length(Vector3(p));
        if (len > 1e-12f) p /= len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vector4& p : planes) {
        Vector3 n(p);
        // Half the box's size along the normal: extents (1, 2, 3) with normal (0, 1, 0) give 2, so
        // the box is rejected once its centre is more than 2 outside.
        float reach =
            std::abs(n.x) * box.extents.x + std::abs(n.y) * box.extents.y + std::abs(n.z) * box.extents.z;
        if (glm::dot(n, box.center) + p.w < -reach) return false;
    }
    return true;
}
