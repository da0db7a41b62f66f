#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quat.h"

namespace spokes {

namespace {

constexpr float kEpsilon = 1e-5f;

// Interior angle (radians) at the corner between sides a and b of a triangle whose third side is c.
float CornerAngle(float a, float b, float c) {
  const float cosine = (a * a + b * b - c * c) / (2 * a * b);
  return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

Vector3 AnyPerpendicular(const Vector3& v) {
  Vector3 p = glm::cross(v, Vector3(0, 1, 0));
  if (glm::length(p) < kEpsilon) p = glm::cross(v, Vector3(1, 0, 0));
  return glm::normalize(p);
}

}  // namespace

TwoBoneResult SolveTwoBoneIK(const TwoBoneChain& chain, const Vector3& target, const Vector3* hint,
                             float hintWeight) {
  TwoBoneResult out{chain.rootRotation, chain.midRotation, chain.mid, chain.tip};
  const Vector3 upper = chain.mid - chain.root;
  const Vector3 lower = chain.tip - chain.mid;
  const float upperLength = glm::length(upper);
  const float lowerLength = glm::length(lower);
  if (upperLength < kEpsilon || lowerLength < kEpsilon) return out;

  // 1. Bend or straighten the mid joint so that root-to-tip has the length root-to-target has
  //    (limited to what the chain can span).
  const float reach =
      std::clamp(glm::length(target - chain.root), std::abs(upperLength - lowerLength) + kEpsilon,
                 upperLength + lowerLength - kEpsilon);
  const float current = CornerAngle(upperLength, lowerLength, glm::length(chain.tip - chain.root));
  const float wanted = CornerAngle(upperLength, lowerLength, reach);
  const Vector3 toRoot = -upper;
  Vector3 bendAxis = glm::cross(toRoot, lower);
  if (glm::length(bendAxis) < kEpsilon * upperLength * lowerLength) {
    // A straight chain has no bend plane of its own: take the hint's side, or any.
    const Vector3 side = hint ? *hint - chain.mid : AnyPerpendicular(upper);
    bendAxis = glm::cross(toRoot, glm::cross(glm::cross(upper, side), upper));
    if (glm::length(bendAxis) < kEpsilon) bendAxis = AnyPerpendicular(upper);
  }
  const Quaternion bend = glm::angleAxis(wanted - current, glm::normalize(bendAxis));
  out.midRotation = Quat::Normalize(bend * chain.midRotation);
  Vector3 tip = chain.mid + bend * lower;

  // 2. Swing the whole chain about the root so the tip lies on the line to the target.
  const Quaternion swing = Quat::FromToRotation(tip - chain.root, target - chain.root);
  out.rootRotation = Quat::Normalize(swing * chain.rootRotation);
  out.midRotation = Quat::Normalize(swing * out.midRotation);
  Vector3 mid = chain.root + swing * upper;
  tip = chain.root + swing * (tip - chain.root);

  // 3. Turn the chain about the root-target line so the mid joint faces the hint.
  const Vector3 axis = target - chain.root;
  if (hint && hintWeight > 0 && glm::length(axis) > kEpsilon) {
    const Vector3 n = glm::normalize(axis);
    const Vector3 midOff = (mid - chain.root) - n * glm::dot(mid - chain.root, n);
    const Vector3 hintOff = (*hint - chain.root) - n * glm::dot(*hint - chain.root, n);
    if (glm::length(midOff) > kEpsilon && glm::length(hintOff) > kEpsilon) {
      const Vector3 a = glm::normalize(midOff), b = glm::normalize(hintOff);
      const float angle = std::atan2(glm::dot(glm::cross(a, b), n), glm::dot(a, b));
      const Quaternion turn = glm::angleAxis(angle * std::clamp(hintWeight, 0.0f, 1.0f), n);
      out.rootRotation = Quat::Normalize(turn * out.rootRotation);
      out.midRotation = Quat::Normalize(turn * out.midRotation);
      mid = chain.root + turn * (mid - chain.root);
      tip = chain.root + turn * (tip - chain.root);
    }
  }
  out.mid = mid;
  out.tip = tip;
  return out;
}

}  // namespace spokes
