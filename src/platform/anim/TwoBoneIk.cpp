/*
 * Bends a three-joint limb onto a target in closed form, by the law of cosines. Solve measures the
 * bone lengths from the current pose, clamps the target distance to what they can span and places
 * the middle joint on the hint's side. It then turns the upper bone and after it the middle one,
 * using rotations from FromTo.
 */
#include "platform/anim/TwoBoneIk.h"

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Any unit vector at right angles to `dir` (which is a unit vector).
Vector3 AnyPerpendicular(const Vector3& dir) {
    Vector3 axis = std::fabs(dir.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return glm::normalize(glm::cross(dir, axis));
}

Vector3 PerpendicularPart(const Vector3& v, const Vector3& dir) {
    return v - dir * glm::dot(v, dir);
}

} // namespace

Quaternion TwoBoneIk::FromTo(const Vector3& from, const Vector3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return Math::Identity();
    Vector3 f = from / lf, t = to / lt;
    float d = glm::dot(f, t);
    if (d > 1 - 1e-7f) return Math::Identity();
    // For opposite directions the cross product vanishes and gives no axis, so a perpendicular one
    // is picked; w = 0 means 180 degrees.
    if (d < -1 + 1e-6f) {
        Vector3 axis = AnyPerpendicular(f);
        return Quaternion(0.f, axis.x, axis.y, axis.z); // half a turn
    }
    Vector3 axis = glm::cross(f, t);
    // 1 + cos and sin times the axis are the half-angle quaternion scaled by a common factor, so
    // normalizing is enough: a right angle gives w = 1 / sqrt(2), about 0.707.
    return glm::normalize(Quaternion(1 + d, axis.x, axis.y, axis.z));
}

TwoBoneIk::Result TwoBoneIk::Solve(Transform& upper, Transform& middle, const Transform& end,
                                   const Vector3& target, const Vector3& bendHint) {
    Result result;
    if (!Finite(target) || !Finite(bendHint)) return result;
    const Vector3 a = upper.Position(), b = middle.Position(), c = end.Position();
    const float upperLength = glm::length(b - a), lowerLength = glm::length(c - b);
    if (upperLength < 1e-5f || lowerLength < 1e-5f) return result;

    Vector3 toTarget = target - a;
    float distance = glm::length(toTarget);
    Vector3 dir;
    if (distance > 1e-6f)
        dir = toTarget / distance;
    else if (glm::length(c - a) > 1e-6f)
        dir = glm::normalize(c - a);
    else
        dir = glm::normalize(b - a);

    // Out of reach: straight toward the target; too close: folded as far as the bones allow.
    const float reach = upperLength + lowerLength;
    // The small margin keeps d above zero when both bones are equally long, since cosUpper divides
    // by it.
    const float closest = std::fabs(upperLength - lowerLength) + reach * 1e-4f;
    const float d = std::clamp(distance, closest, reach * (1 - 1e-6f));

    // The middle joint sits where the two bone lengths meet, on the side of the hint.
    float cosUpper = std::clamp(
        (upperLength * upperLength + d * d - lowerLength * lowerLength) / (2 * upperLength * d), -1.f, 1.f);
    float sinUpper = std::sqrt(std::max(0.f, 1 - cosUpper * cosUpper));
    Vector3 bend = PerpendicularPart(bendHint - a, dir);
    if (glm::length(bend) < 1e-6f)
        bend = PerpendicularPart(b - a, dir); // hint on the line: keep the current bend
    bend = glm::length(bend) < 1e-6f ? AnyPerpendicular(dir) : glm::normalize(bend);

    // Two bones of 0.4 and a target 0.4 away give cosUpper 0.5, so the joint sits 0.2 along the
    // line and about 0.346 to the side.
    const Vector3 middleGoal = a + dir * (upperLength * cosUpper) + bend * (upperLength * sinUpper);
    const Vector3 endGoal = a + dir * d;

    upper.SetRotation(glm::normalize(FromTo(b - a, middleGoal - a) * upper.Rotation()));
    // Read again because turning the upper bone carried the joints below it along; the old b and c
    // no longer hold.
    const Vector3 b1 = middle.Position(), c1 = end.Position();
    middle.SetRotation(glm::normalize(FromTo(c1 - b1, endGoal - b1) * middle.Rotation()));

    result.solved = true;
    result.reached = glm::length(end.Position() - target) < 1e-4f;
    return result;
}
