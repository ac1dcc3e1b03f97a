#pragma once
// The six planes of a camera's view volume, for culling boxes.

#include "platform/engine/Math.h"

class Frustum {
public:
    // From a projection × view matrix (OpenGL clip space, -w..w on every axis).
    static Frustum FromMatrix(const Matrix4& viewProjection);
    // False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& box) const;

private:
    Vector4 planes[6]; // inside where dot(normal, p) + d >= 0
};
