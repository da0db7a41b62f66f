/*
 * Runs the life cycle rig constraints share: registered while enabled, bound in Awake, then
 * applied with a clamped weight. Evaluate retries Bind only while it has neither succeeded nor
 * called Fail, which sets a lasting flag.
 */
#include "engine/anim/RigConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace spokes {

float ClampWeight(float w) {
  // NaN needs its own test because comparisons with it are false, so std::clamp would pass it
  // through.
  return std::isnan(w) ? 0.0f : std::clamp(w, 0.0f, 1.0f);
}

void WeightedTransform::Fields(FieldVisitor& v) {
  v.Field("object", object);
  v.Field("weight", weight);
}

void RigConstraint::SetWeight(float w) {
  weight_ = ClampWeight(w);
}

void RigConstraint::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("weight", weight_);
  // The visitor may have written a raw value straight into weight_, bypassing SetWeight.
  weight_ = ClampWeight(weight_);
}

// Rest offsets are taken from the pose the rig is built in, before anything has animated it.
void RigConstraint::Awake() {
  bound_ = Bind();
}
void RigConstraint::OnEnable() {
  AnimationRegistry::Add(this);
}
void RigConstraint::OnDisable() {
  AnimationRegistry::Remove(this);
}
RigConstraint::~RigConstraint() {
  AnimationRegistry::Remove(this);
}

void RigConstraint::Fail(const char* field, const char* what) {
  // Only the first failure is logged, which keeps a broken constraint from logging again on later
  // calls.
  if (failed_) return;
  failed_ = true;
  Log::Error("{} on '{}': field '{}': {}", TypeName(), gameObject() ? gameObject()->name : "?",
             field, what);
}

bool RigConstraint::CheckFollowing(const Ref<Transform>& constrained,
                                   const std::vector<WeightedTransform>& sources) {
  if (!constrained) {
    Fail("constrainedObject", "missing");
    return false;
  }
  // Just the first source is required; later empty entries are accepted here.
  if (sources.empty() || !sources.front().object) {
    Fail("sources", "needs at least one source object");
    return false;
  }
  return true;
}

DeferredPose* RigConstraint::deferredPose() const {
  const Transform* bone = constrainedBone();
  return bone ? bone->deferredPose() : nullptr;
}

void RigConstraint::Evaluate() {
  if (!bound_ && !failed_) bound_ = Bind();
  if (!bound_) return;
  Apply(weight_);
}

}  // namespace spokes
