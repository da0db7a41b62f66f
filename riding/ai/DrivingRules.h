#pragma once
// The arithmetic of driving a path, apart from any vehicle: how fast a turn may be taken, how fast
// one may still go to slow down in time for what lies ahead, and how hard to steer for a point.
#include "engine/math/MathTypes.h"

namespace spokes::DrivingRules {

inline constexpr float kGravity = 9.81f;

// Radius of the circle through three points seen from above (x, z); infinite when they are in line.
float TurnRadius(const Vector3& a, const Vector3& b, const Vector3& c);

// The fastest a turn of `radius` metres can be taken with `grip` (sideways acceleration in g).
float TurnSpeed(float radius, float grip);

// The fastest one may go now to be down to `limit` after `distance` metres, braking at
// `deceleration` metres per second squared.
float ApproachSpeed(float limit, float distance, float deceleration);
// Its square: the least of several approach speeds is the root of the least of their squares.
float ApproachSpeedSquared(float limit, float distance, float deceleration);

// Signed heading, in degrees, from `forward` to `toTarget` seen from above: positive to the right.
float HeadingError(const Vector3& forward, const Vector3& toTarget);

// Steer -1..1 for a heading error: full lock at `fullSteerAngle` degrees.
float SteerFor(float headingError, float fullSteerAngle);

// The speed to allow while the heading is off by `headingError` degrees: `wanted` up to full
// lock, falling to `turnSpeed` (where the turn is tightest) at 90 degrees and beyond. A rider
// facing away from its way turns round slowly instead of looping wide across the country.
float HeadingSpeed(float headingError, float fullSteerAngle, float wanted, float turnSpeed);

// Distance seen from above from `p` to the segment `a`-`b`.
float DistanceOffSegment(const Vector3& p, const Vector3& a, const Vector3& b);

// Distance between two points seen from above.
float FlatDistance(const Vector3& a, const Vector3& b);

}  // namespace spokes::DrivingRules
