/*
 * Implements box tests, rotation conversions and clamped interpolation on top of glm. Callers pass
 * and receive degrees, which are turned into radians for glm. Euler and EulerAngles rely on the
 * same product, qy * qx * qz, so changing the order in one breaks the other. A rotation axis or
 * forward direction of almost no length yields the identity.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

void Bounds::Encapsulate(const Bounds& o) {
    // Works on corners: centers 0 and 4 with extents 1 span -1 to 5, giving center 2 and extents
    // 3. A default box is a point at the origin and would pull the origin in.
    Vector3 lo = glm::min(Min(), o.Min());
    Vector3 hi = glm::max(Max(), o.Max());
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}
bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    // Boxes that merely touch count as intersecting.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

namespace Math {

Quaternion Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(y * Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(z * Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz; // z applied first, then x, then y
}

Quaternion Euler(const Vector3& d) {
    return Euler(d.x, d.y, d.z);
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    if (len < 1e-9f) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float sinX = -m[2][1];
    // Rounding can push the value just past 1, where asin gives NaN.
    sinX = std::clamp(sinX, -1.f, 1.f);
    float x = std::asin(sinX);
    float y, z;
    // Beyond about 89.7 degrees of x, the entries used for y and z come too close to zero to give
    // reliable angles.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return Vector3(Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return Identity();
    Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    // With `up` parallel to `forward` the cross product vanishes: forward (0, 1, 0) then takes (0,
    // 0, 1) as its right.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
    if (glm::length(r) < 1e-6f) r = Vector3(1, 0, 0);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float MoveTowards(float c, float t, float d) {
    // Returns the target itself once within reach, so steps of 3 from 0 to 10 give 3, 6, 9, 10.
    if (std::fabs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 MoveTowards(const Vector3& c, const Vector3& t, float d) {
    Vector3 delta = t - c;
    float len = glm::length(delta);
    if (len <= d || len < 1e-9f) return t;
    return c + delta / len * d;
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}
float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle: 0.7071 gives 45, doubled to 90.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.f);
    return 2.f * std::acos(d) * Rad2Deg;
}
bool Approximately(float a, float b) {
    // The tolerance is 1e-6 up to magnitude 1 and grows beyond it, to about 0.001 at 1000.
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

} // namespace Math
