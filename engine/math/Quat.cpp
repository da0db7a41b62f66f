#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace spokes::Quat {
namespace {
// q and -q are the same orientation; blending toward the one in the same hemisphere as a takes the
// short way round.
Quaternion SameHemisphere(const Quaternion& a, const Quaternion& b) {
  return glm::dot(a, b) < 0.0f ? -b : b;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  const Quaternion b = SameHemisphere(a, bIn);
  const float cosTheta = std::min(1.0f, glm::dot(a, b));
  if (cosTheta > 0.9995f)
    return Normalize(a * (1.0f - t) + b * t);  // nearly equal: nlerp is exact enough
  const float theta = std::acos(cosTheta);
  const float sinTheta = std::sin(theta);
  return Normalize(a * (std::sin((1.0f - t) * theta) / sinTheta) +
                   b * (std::sin(t * theta) / sinTheta));
}
}  // namespace

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  return Normalize(a * (1.0f - t) + SameHemisphere(a, b) * t);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float forwardLength = std::sqrt(Mathf::Dot(forward, forward));
  if (forwardLength < 1e-6f) return kIdentity;
  const Vector3 f = forward / forwardLength;
  Vector3 r = Mathf::Cross(up, f);
  const float rightLength = std::sqrt(Mathf::Dot(r, r));
  if (rightLength < 1e-6f) return FromToRotation(Vec3::forward, f);
  r /= rightLength;
  const Vector3 u = Mathf::Cross(f, r);
  return Normalize(glm::quat_cast(glm::mat3(r, u, f)));  // columns: where x, y and z go
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const float fromLength = std::sqrt(Mathf::Dot(from, from));
  const float toLength = std::sqrt(Mathf::Dot(to, to));
  if (fromLength < 1e-6f || toLength < 1e-6f) return kIdentity;
  const Vector3 a = from / fromLength;
  const Vector3 b = to / toLength;
  const float d = Mathf::Dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: any axis at right angles to a will do for the half turn.
    Vector3 axis = Mathf::Cross(Vec3::right, a);
    if (Mathf::Dot(axis, axis) < 1e-6f) axis = Mathf::Cross(Vec3::up, a);
    axis = glm::normalize(axis);
    return Quaternion(0.0f, axis.x, axis.y, axis.z);
  }
  // The quaternion halfway between identity and the full turn, (1 + cos, axis * sin), normalised.
  const Vector3 c = Mathf::Cross(a, b);
  return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Inverse(const Quaternion& q) {
  return glm::inverse(q);
}

Quaternion Normalize(const Quaternion& q) {
  const float length = std::sqrt(glm::dot(q, q));
  if (length < 1e-12f) return kIdentity;
  return q / length;
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // The relative turn's half angle from its vector part and w: precise near 0, unlike acos(dot).
  const Quaternion r = Inverse(Normalize(a)) * Normalize(b);
  const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= maxDegrees || angle == 0.0f) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

}  // namespace spokes::Quat
