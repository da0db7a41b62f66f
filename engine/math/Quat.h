#pragma once
// Rotation helpers in the game's convention (left-handed axes, angles in degrees). Rotating a
// vector is glm's q * v; composing is q1 * q2 (q2 applied first).
#include "engine/math/MathTypes.h"

namespace spokes::Quat {

// Normalised linear interpolation with t clamped to 0..1, taken the short way round.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Constant-speed spherical interpolation with t clamped to 0..1, taken the short way round.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Rotation whose +z points along forward and whose +y is as close to up as possible. A zero forward
// gives the identity; a forward parallel to up gives the plain turn from +z onto forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
// Smallest rotation taking the direction of from onto the direction of to (identity for zeros).
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);              // a zero quaternion becomes the identity
float Angle(const Quaternion& a, const Quaternion& b);  // degrees between two orientations, 0..180
// Turns from toward to by at most maxDegrees, stopping at to.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

}  // namespace spokes::Quat
