/*
 * Does the scalar, angle and vector arithmetic for interpolation, wrapping, stepping and
 * smoothing. Nothing is stored here: the smoothing functions carry their state in the velocity
 * reference, so the caller must keep one per smoothed value and pass it back on the next call.
 * Angle versions of stepping and smoothing restate the goal as current plus the shortest turn,
 * then use the plain versions, so their results can leave 0..360.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace spokes::Mathf {

// A NaN value fails both tests and comes back as NaN.
float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
  // An empty range has no position in it, and dividing by its zero width must be avoided. A
  // reversed range works: from 10 to 0, the value 2.5 gives 0.75.
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

// Floor rather than truncation keeps negative input in range: t = -30 with length 360 gives -30 +
// 360 = 330.
float Repeat(float t, float length) {
  // The clamp catches t - floor(t / length) * length rounding to just outside 0..length.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a cycle of twice the length: for length 3, t = 4 stays 4 after wrapping and gives 3 - |4 -
// 3| = 2.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// Returns the exact target once it is within reach, so repeated calls neither overshoot nor
// jitter. A negative maxDelta moves away from the target.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Zero counts as positive, which SignedAngle relies on to keep a 180 degree result from becoming
// zero.
float Sign(float x) {
  return x >= 0.0f ? 1.0f : -1.0f;
}

bool Approximately(float a, float b) {
  // The tolerance is relative, about 0.001 at 1000. The tiny floor lets two zeros pass the strict
  // comparison below.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                   std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Picks the shorter way round: 10 to 350 wraps to 340 and becomes -20. An exact half turn stays
  // +180.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  const float T = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / T;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it; at x = 1 it gives 1 / 2.715, about 0.368.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  // A speed limit shortens the gap that is chased this call; the overshoot test below still uses
  // the real target. Without one the chased point is the target itself, bit for bit.
  float chased = target;
  // The limit is a distance: maxSpeed 10 with smoothTime 0.5 chases a point at most 5 away.
  const float maxChange = maxSpeed * T;
  if (std::fabs(change) > maxChange) {
    change = Clamp(change, -maxChange, maxChange);
    chased = current - change;
  }
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float result = chased + (change + temp) * e;
  // True when a rising value ends above the target or a falling one ends at or below it. Clearing
  // the velocity stops the next call from carrying on past the target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  return SmoothDamp(current, target, velocity, smoothTime, kInfinity, deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  // From 350 towards 10 this chases 370, so the value turns 20 degrees forward instead of 340
  // back.
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed,
                    deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime) {
  return SmoothDampAngle(current, target, velocity, smoothTime, kInfinity, deltaTime);
}

float Round(float x) {
  if (!std::isfinite(x)) return x;
  const float below = std::floor(x);
  const float fraction = x - below;  // exact in binary floating point
  if (fraction < 0.5f) return below;
  if (fraction > 0.5f) return below + 1.0f;
  // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Clamp01(t);
}

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float distance = std::sqrt(Dot(toTarget, toTarget));
  // The zero test prevents a division by zero when maxDistanceDelta is negative.
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + toTarget / distance * maxDistanceDelta;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float deltaTime) {
  Vector3 chased = target;
  const float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
  const Vector3 change = current - target;
  const float gap = std::sqrt(Dot(change, change));
  // Limits the length of the whole gap rather than each axis, which keeps the direction to the
  // target. The axes are then smoothed without a limit of their own.
  if (gap > maxChange) chased = current - change / gap * maxChange;
  Vector3 result;
  for (int i = 0; i < 3; ++i) {
    result[i] = SmoothDamp(current[i], chased[i], velocity[i], smoothTime, kInfinity, deltaTime);
  }
  return result;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime) {
  return SmoothDamp(current, target, velocity, smoothTime, kInfinity, deltaTime);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  const float lengthSquared = Dot(v, v);
  // Comparing squares avoids a root for short vectors, and a zero vector returns here before the
  // division.
  if (lengthSquared <= maxLength * maxLength) return v;
  return v / std::sqrt(lengthSquared) * maxLength;
}

float Angle(const Vector3& from, const Vector3& to) {
  // atan2 of |cross| and dot keeps its precision near 0 and 180, where acos of the dot does not.
  const Vector3 c = Cross(from, to);
  // Both arguments scale with the two lengths, so the inputs need not be unit vectors. The result
  // lies in 0..180.
  return std::atan2(std::sqrt(Dot(c, c)), Dot(from, to)) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Positive when the cross product points along axis: forward to right about up gives +90.
  return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  const float normalSquared = Dot(planeNormal, planeNormal);
  // A normal this short has no usable direction, so v is returned unchanged.
  if (normalSquared < std::numeric_limits<float>::epsilon()) return v;
  // Dividing by the squared length allows a normal of other than unit length: (1, 2, 0) against
  // (0, 2, 0) gives (1, 0, 0).
  return v - planeNormal * (Dot(v, planeNormal) / normalSquared);
}

}  // namespace spokes::Mathf
