#pragma once
// Conversions between the game's math types and Bullet's. Bullet's types are only declared
// here: callers include Bullet in their own source file.

#include "platform/engine/MathTypes.h"

class btQuaternion;
class btTransform;
class btVector3;

namespace PhysicsDetail {

btVector3 ToBullet(const Vector3& v);
btQuaternion ToBullet(const Quaternion& q);
btTransform ToBullet(const Vector3& position, const Quaternion& rotation);
Vector3 FromBullet(const btVector3& v);
Quaternion FromBullet(const btQuaternion& q);

} // namespace PhysicsDetail
