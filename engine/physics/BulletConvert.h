#pragma once
// Conversions between the game's math types and Bullet's. Included by .cpp files of this module
// only: nothing outside engine/physics sees Bullet.
#include <btBulletDynamicsCommon.h>

#include "engine/math/MathTypes.h"

namespace spokes::bt {

inline btVector3 ToBt(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

// Kinds of collision object, stored in the object's user index next to its owner pointer.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

// Broadphase groups. Static geometry meets moving bodies; kinematic bodies meet dynamic bodies
// and triggers but not static geometry or each other; triggers on a body meet everything.
enum Group : int {
  kStaticGroup = 1,
  kDynamicGroup = 2,
  kKinematicGroup = 4,
  kTriggerGroup = 8,      // trigger not on a body
  kBodyTriggerGroup = 16  // trigger that moves with a body
};
int MaskOf(int group);

}  // namespace spokes::bt
