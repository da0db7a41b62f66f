/*
 * Turns one bone so that a chosen axis points at the weighted mean of its sources, within limits
 * on each Euler axis. Bind stores a rest correction in offset_; Apply recomputes the mean on each
 * run, so moved sources and changed weights count at once. Correction and limits are both held in
 * the parent's axes, so they turn along with the parent.
 */
#include "engine/anim/MultiAimConstraint.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Euler.h"
#include "engine/math/Quat.h"

namespace spokes {

void MultiAimConstraint::Fields(FieldVisitor& v) {
  RigConstraint::Fields(v);
  v.Field("constrainedObject", constrainedObject);
  v.Field("sources", sources);
  v.Field("aimAxis", aimAxis);
  v.Field("minLimit", minLimit);
  v.Field("maxLimit", maxLimit);
  v.Field("maintainOffset", maintainOffset);
}

bool MultiAimConstraint::WeightedPoint(Vector3& out) const {
  Vector3 sum(0);
  float total = 0;
  for (const WeightedTransform& s : sources) {
    const float share = ClampWeight(s.weight);
    if (!s.object || share <= 0) continue;
    sum += share * s.object->position();
    total += share;
  }
  if (total <= 0) return false;
  out = sum / total;
  return true;
}

bool MultiAimConstraint::Bind() {
  if (!CheckFollowing(constrainedObject, sources)) return false;
  if (glm::length(aimAxis) < 1e-6f) {
    Fail("aimAxis", "must not be zero");
    return false;
  }
  offset_ = kIdentity;
  Vector3 point;
  if (maintainOffset && WeightedPoint(point)) {
    const Vector3 axis = constrainedObject->rotation() * glm::normalize(aimAxis);
    const Quaternion parent =
        constrainedObject->parent() ? constrainedObject->parent()->rotation() : kIdentity;
    // Conjugating by the parent rotation moves the world turn into parent axes; Apply reverses
    // this. In the rest pose the corrected direction then lies along the aim axis and no turn
    // results.
    offset_ = Quat::Inverse(parent) *
              Quat::FromToRotation(point - constrainedObject->position(), axis) * parent;
  }
  return true;
}

namespace {
// Brings an angle such as 350 to -10, so that limits of -30..30 keep it instead of clamping it to
// 30.
float Signed(float degrees) {
  return degrees > 180 ? degrees - 360 : degrees;
}
}  // namespace

void MultiAimConstraint::Apply(float w) {
  Vector3 point;
  if (!WeightedPoint(point)) return;
  const Quaternion parent =
      constrainedObject->parent() ? constrainedObject->parent()->rotation() : kIdentity;
  const Vector3 toPoint =
      parent * offset_ * Quat::Inverse(parent) * (point - constrainedObject->position());
  // A bone sitting on the point has no direction to aim in, so it keeps its animated rotation.
  if (glm::length(toPoint) < 1e-6f) return;
  const Quaternion animated = constrainedObject->rotation();
  const Vector3 axis = animated * glm::normalize(aimAxis);
  const Quaternion turn = Quat::FromToRotation(axis, toPoint);  // world axes

  // The same turn in the parent's axes, limited per axis.
  const Vector3 e = EulerAngles(Quat::Inverse(parent) * turn * parent);
  // std::clamp needs its bounds in order, so limits entered the wrong way round are swapped.
  const float lo = std::min(minLimit, maxLimit), hi = std::max(minLimit, maxLimit);
  const Vector3 limited{std::clamp(Signed(e.x), lo, hi), std::clamp(Signed(e.y), lo, hi),
                        std::clamp(Signed(e.z), lo, hi)};
  const Quaternion limitedTurn = parent * Euler(limited) * Quat::Inverse(parent);
  constrainedObject->SetRotation(Quat::Lerp(animated, limitedTurn * animated, w));
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::MultiAimConstraint);
