#pragma once
// The line a good rider takes through a level, with the speed each stretch needs: the autopilot
// and the computer riders follow it, and it answers "can this course be ridden?" (a gap needs a
// take-off speed the bicycles can reach).
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

struct RacingNode {
  Vector3 position{0, 0, 0};
  float speed = 0;       // metres per second wanted when passing here
  bool braking = false;  // the line slows here: a rider brakes for this node
};

struct RacingLine {
  std::vector<RacingNode> nodes;
  bool closed = false;  // a lap: the last node leads back to the first
};

}  // namespace spokes
