#pragma once
// Scalar and vector helpers with the game's conventions: angles in degrees, interpolation clamps
// its parameter to 0..1, signed angle differences take the short way round (-180..180).
//
// Sections: constants; clamping and interpolation; angles; smoothing; rounding; vector helpers.
#include <limits>

#include "engine/math/MathTypes.h"

namespace spokes::Mathf {

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// --- clamping and interpolation ---------------------------------------------------------------
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);           // t is clamped to 0..1
float LerpUnclamped(float a, float b, float t);  // t may leave 0..1 (extrapolates)
// Where value lies between a and b, as 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
float Repeat(float t, float length);    // t wrapped into 0..length (length > 0)
float PingPong(float t, float length);  // t bouncing between 0 and length
// Steps at most maxDelta toward target and stops on it.
float MoveTowards(float current, float target, float maxDelta);
float Sign(float x);                   // +1 for x >= 0 (including 0), else -1
bool Approximately(float a, float b);  // equal within a relative float tolerance

// --- angles (degrees) -------------------------------------------------------------------------
float DeltaAngle(float current, float target);  // shortest target - current, in (-180, 180]
float LerpAngle(float a, float b, float t);     // interpolates the short way round; t clamped
// MoveTowards for angles, the short way round.
float MoveTowardsAngle(float current, float target, float maxDelta);

// --- smoothing --------------------------------------------------------------------------------
// Critically damped approach of current to target over about smoothTime seconds. velocity is the
// caller's state, carried from call to call. It never overshoots: a step that would pass the
// target lands on it and zeroes the velocity. maxSpeed limits how fast the value may move.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// The same for an angle: the target is first moved to the nearest equivalent of itself, so 350 ->
// 10 turns 20 degrees forward. The result is not wrapped into 0..360.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime);

// --- rounding ---------------------------------------------------------------------------------
// Nearest integer with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), the
// same on every platform and whatever the floating-point rounding mode; recorded rides depend on
// it.
float Round(float x);

// --- vector helpers ---------------------------------------------------------------------------
Vector3 Cross(const Vector3& a, const Vector3& b);  // the plain formula; right = Cross(up, forward)
float Dot(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to 0..1
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
// Smooth damp of each component with its own velocity component. A finite maxSpeed limits the
// length of the remaining gap that is chased in one call.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);  // shortened to maxLength if longer
float Angle(const Vector3& from, const Vector3& to);        // unsigned, 0..180; 0 if either is zero
// Angle from -> to, signed like a rotation about axis in the game's convention, so forward -> right
// about up is +90; 0 and 180 count as positive.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);  // v if the normal is zero

}  // namespace spokes::Mathf
