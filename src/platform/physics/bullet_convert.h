#pragma once
// Conversions between the game's math and Bullet's. Private to the physics module.

#include <btBulletDynamicsCommon.h>

#include "platform/core/math.h"

namespace cs::physics {

inline btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat fromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(Vec3 p, Quat q) {
  return btTransform(toBt(q), toBt(p));
}

// What a Bullet object's user index says it stands for.
enum ObjectKind : int { kStandaloneCollider = 1, kBodyObject = 2 };

}  // namespace cs::physics
