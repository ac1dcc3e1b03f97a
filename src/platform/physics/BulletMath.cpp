/*
 * Copies vectors, rotations and placements component by component between the game's types and
 * Bullet's, with no change of axes or units.
 */
#include "platform/physics/BulletMath.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace PhysicsDetail {

btVector3 ToBullet(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion ToBullet(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
Vector3 FromBullet(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
Quaternion FromBullet(const btQuaternion& q) {
    // The quaternion constructor here takes w first, while Bullet's takes it last. Normalizing
    // removes any drift in length.
    return glm::normalize(Quaternion(q.w(), q.x(), q.y(), q.z()));
}

} // namespace PhysicsDetail
