#pragma once
// Euler angles in the game's convention: Euler(x, y, z) rotates z degrees about z, then x about x,
// then y about y (so q = Ry * Rx * Rz). Angles read back from a rotation lie in 0..360.
#include "engine/math/MathTypes.h"

namespace spokes {

Quaternion Euler(float x, float y, float z);  // rotation from Euler angles (degrees)
inline Quaternion Euler(const Vector3& e) {
  return Euler(e.x, e.y, e.z);
}
Vector3 EulerAngles(const Quaternion& q);  // each component in [0, 360)
// Rotation by degrees about axis, which need not be of unit length; a zero axis gives the identity.
Quaternion AngleAxis(float degrees, const Vector3& axis);

}  // namespace spokes
