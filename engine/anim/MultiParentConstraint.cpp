/*
 * Makes one bone follow a weighted mix of sources. Bind stores the bone's pose in the axes of each
 * source, and Apply rebuilds a world pose from each weighted source, averages them and blends the
 * result over the animated pose. Entry i of offsets_ belongs to entry i of sources, so the list
 * must keep its order and length after Bind.
 */
#include "engine/anim/MultiParentConstraint.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace spokes {

void MultiParentConstraint::Fields(FieldVisitor& v) {
  RigConstraint::Fields(v);
  v.Field("constrainedObject", constrainedObject);
  v.Field("sources", sources);
}

bool MultiParentConstraint::Bind() {
  if (!CheckFollowing(constrainedObject, sources)) return false;
  offsets_.clear();
  const Vector3 p = constrainedObject->position();
  const Quaternion q = constrainedObject->rotation();
  for (const WeightedTransform& s : sources) {
    if (!s.object) {
      // An empty source still gets an entry, to keep the indices of both lists aligned.
      offsets_.push_back({Vector3(0), kIdentity});
      continue;
    }
    const Quaternion inv = Quat::Inverse(s.object->rotation());
    // With unrotated transforms, a source at x = 2 and the bone at x = 5 store 3; when the source
    // moves to 10, Apply puts the bone at 13.
    offsets_.push_back({inv * (p - s.object->position()), inv * q});
  }
  return true;
}

void MultiParentConstraint::Apply(float w) {
  Vector3 position(0);
  // Starts at all zeros, not identity, so that no extra rotation enters the sum.
  Quaternion rotation(0, 0, 0, 0);
  float total = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const WeightedTransform& s = sources[i];
    const float share = ClampWeight(s.weight);
    if (!s.object || share <= 0) continue;
    const Quaternion sq = s.object->rotation();
    const Quaternion q = sq * offsets_[i].rotation;
    position += share * (s.object->position() + sq * offsets_[i].position);
    // Sum on one hemisphere so opposite signs of the same rotation do not cancel.
    const float side = glm::dot(rotation, q) < 0 ? -1.0f : 1.0f;
    rotation = rotation + q * (share * side);
    total += share;
  }
  // With no weighted source the animated pose stays, and the division below never sees zero.
  if (total <= 0) return;
  position /= total;
  const Vector3 animated = constrainedObject->position();
  const Quaternion animatedRotation = constrainedObject->rotation();
  constrainedObject->SetPosition(Mathf::Lerp(animated, position, w));
  constrainedObject->SetRotation(Quat::Lerp(animatedRotation, Quat::Normalize(rotation), w));
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::MultiParentConstraint);
