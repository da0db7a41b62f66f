#pragma once
// Where a piece of a course starts: a point on the deck's surface and a heading (degrees about
// the vertical, 0 = +z, 90 = +x). Pieces are laid like turtle graphics: each moves the frame on.
#include <cmath>

#include "engine/math/MathTypes.h"

namespace spokes {

struct CourseFrame {
  Vector3 position{0, 0, 0};
  float heading = 0;

  Vector3 Forward() const {
    const float h = glm::radians(heading);
    return {std::sin(h), 0, std::cos(h)};
  }
  Vector3 Right() const {
    const float h = glm::radians(heading);
    return {std::cos(h), 0, -std::sin(h)};
  }
  // The point `ahead` metres forward, `side` to the right and `up` above this frame.
  Vector3 At(float ahead, float side = 0, float up = 0) const {
    return position + Forward() * ahead + Right() * side + Vector3(0, up, 0);
  }
};

}  // namespace spokes
