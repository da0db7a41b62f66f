#pragma once
// Float curves: keyframes with tangents, evaluated by cubic Hermite interpolation.
#include <vector>

namespace spokes {

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;
  float Evaluate(float t) const;
};

}  // namespace spokes
