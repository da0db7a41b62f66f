#pragma once
// Multi-aim: turns the constrained bone so that its `aimAxis` points at the weighted average of
// its sources' positions. The turn, measured as Euler angles in the bone's parent axes, is held
// within minLimit..maxLimit degrees on each axis, so a head turns only as far as a neck can.
// With maintainOffset the aim the bone had at rest (not straight at the source) is kept.
#include <vector>

#include "engine/anim/RigConstraint.h"

namespace spokes {

class MultiAimConstraint : public RigConstraint {
  SPOKES_COMPONENT(MultiAimConstraint)
 public:
  Ref<Transform> constrainedObject;
  std::vector<WeightedTransform> sources;
  Vector3 aimAxis{0, 0, 1};  // in the bone's own axes
  float minLimit = -180;
  float maxLimit = 180;
  bool maintainOffset = false;

  void Fields(FieldVisitor& v) override;

 protected:
  bool Bind() override;
  void Apply(float w) override;
  Transform* constrainedBone() const override { return constrainedObject.get(); }

 private:
  Quaternion offset_{1, 0, 0, 0};  // rest turn from the sources' direction to the aim, parent axes
  bool WeightedPoint(Vector3& out) const;
};

}  // namespace spokes
