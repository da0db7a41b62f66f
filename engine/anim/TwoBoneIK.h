#pragma once
// The two-bone IK solve on world poses: turns root and mid so that the tip reaches the target, or,
// when the target is out of reach, so that the straightened chain points at it. Only rotations
// change, so bone lengths are kept. The hint, when given, chooses the side the mid joint bends to.
#include "engine/math/MathTypes.h"

namespace spokes {

struct TwoBoneChain {
  Vector3 root, mid, tip;                // world positions
  Quaternion rootRotation, midRotation;  // world rotations
};

struct TwoBoneResult {
  Quaternion rootRotation, midRotation;  // new world rotations
  Vector3 mid, tip;                      // where mid and tip end up
};

TwoBoneResult SolveTwoBoneIK(const TwoBoneChain& chain, const Vector3& target, const Vector3* hint,
                             float hintWeight);

}  // namespace spokes
