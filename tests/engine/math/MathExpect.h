#pragma once
// Comparisons for vectors and rotations in the math tests.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/math/MathTypes.h"

namespace spokes::testing {

// Every component within tolerance of the expected vector.
MATCHER_P2(VecNear, expected, tolerance, "") {
  const Vector3 d = arg - expected;
  const bool near =
      std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance;
  if (!near) {
    *result_listener << "is (" << arg.x << ", " << arg.y << ", " << arg.z << "), expected ("
                     << expected.x << ", " << expected.y << ", " << expected.z << ")";
  }
  return near;
}

// The same orientation within toleranceDegrees (q and -q are one rotation), measured by the angle
// of the relative turn.
MATCHER_P2(SameRotation, expected, toleranceDegrees, "") {
  const Quaternion r = glm::conjugate(glm::normalize(expected)) * glm::normalize(arg);
  const float degrees =
      2.0f * std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::fabs(r.w)) * 57.29578f;
  if (degrees > toleranceDegrees) {
    *result_listener << "is (w " << arg.w << ", " << arg.x << ", " << arg.y << ", " << arg.z
                     << "), " << degrees << " degrees away from (w " << expected.w << ", "
                     << expected.x << ", " << expected.y << ", " << expected.z << ")";
  }
  return degrees <= toleranceDegrees;
}

}  // namespace spokes::testing
