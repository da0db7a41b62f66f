/*
 * Stateless arithmetic on the x/z plane; height is ignored throughout. A radius from TurnRadius
 * can go into TurnSpeed, and the limit that gives into ApproachSpeed. Infinity stands for no limit
 * and passes through that chain unchanged, so a straight stretch needs no special case.
 */
#include "riding/ai/DrivingRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spokes::DrivingRules {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265f;
}

float TurnRadius(const Vector3& a, const Vector3& b, const Vector3& c) {
  const float ab = FlatDistance(a, b), bc = FlatDistance(b, c), ca = FlatDistance(c, a);
  // cross is twice the triangle's signed area, so the circumradius abc / (4 * area) becomes abc /
  // (2 * |cross|). Coincident points also give zero and count as straight.
  const float cross = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
  if (std::abs(cross) < 1e-6f) return std::numeric_limits<float>::infinity();
  return ab * bc * ca / (2 * std::abs(cross));
}

float TurnSpeed(float radius, float grip) {
  if (!std::isfinite(radius)) return std::numeric_limits<float>::infinity();
  return std::sqrt(std::max(0.0f, grip * kGravity * radius));
}

float ApproachSpeed(float limit, float distance, float deceleration) {
  if (!std::isfinite(limit)) return limit;
  return std::sqrt(ApproachSpeedSquared(limit, distance, deceleration));
}

float ApproachSpeedSquared(float limit, float distance, float deceleration) {
  if (!std::isfinite(limit)) return limit * limit;
  return limit * limit + 2 * deceleration * std::max(0.0f, distance);
}

float HeadingError(const Vector3& forward, const Vector3& toTarget) {
  if (std::hypot(toTarget.x, toTarget.z) < 1e-5f || std::hypot(forward.x, forward.z) < 1e-5f)
    return 0;
  // atan2(x, z) measures from +z toward +x, which makes right positive. The difference can reach
  // 360 either way, hence the wrap: from 170 to -170 gives -340, then 20.
  float e = (std::atan2(toTarget.x, toTarget.z) - std::atan2(forward.x, forward.z)) * kDegrees;
  while (e > 180) e -= 360;
  while (e < -180) e += 360;
  return e;
}

float SteerFor(float headingError, float fullSteerAngle) {
  return std::clamp(headingError / std::max(fullSteerAngle, 1e-3f), -1.0f, 1.0f);
}

float HeadingSpeed(float headingError, float fullSteerAngle, float wanted, float turnSpeed) {
  const float off = std::abs(headingError);
  if (off <= fullSteerAngle || wanted <= turnSpeed) return wanted;
  // With full lock at 30, wanted 10 and turnSpeed 4, an error of 60 gives t = 0.5 and a speed of
  // 7.
  const float t =
      std::clamp((off - fullSteerAngle) / std::max(90 - fullSteerAngle, 1.0f), 0.0f, 1.0f);
  return wanted + (turnSpeed - wanted) * t;
}

float DistanceOffSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float length2 = dx * dx + dz * dz;
  float t = length2 > 1e-8f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / length2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}

float FlatDistance(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace spokes::DrivingRules
