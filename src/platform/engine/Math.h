#pragma once
// Helpers for the game's vector and rotation types (MathTypes.h) and its bounding boxes.
// Euler angles are in degrees and apply z first, then x, then y.

#include "platform/engine/MathTypes.h"

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0.f};
    Vector3 extents{0.f}; // half the size
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.f; }
    void Encapsulate(const Bounds& other);
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& other) const;
};

namespace Math {

constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

inline Quaternion Identity() {
    return Quaternion(1.f, 0.f, 0.f, 0.f);
}
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The z-x-y Euler angles of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
float Distance(const Vector3& a, const Vector3& b);
float Clamp(float value, float lo, float hi);
float Clamp01(float value);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
float Angle(const Quaternion& a, const Quaternion& b);
bool Approximately(float a, float b);

} // namespace Math
