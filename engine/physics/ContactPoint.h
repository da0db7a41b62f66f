#pragma once
#include "engine/math/MathTypes.h"

namespace spokes {

// One point of contact between two colliders, as seen from the collider it is reported to.
struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};  // points from the other collider towards this one
  float separation = 0;     // negative while the two overlap
};

}  // namespace spokes
