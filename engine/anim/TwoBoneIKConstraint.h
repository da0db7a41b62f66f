#pragma once
// Two-bone IK: root, mid and tip bones (thigh, shin, foot; upper arm, forearm, hand) reach for
// `target`, bending towards `hint` when one is set. The tip can also take the target's rotation
// (keeping the offset the two had when the rig was built). The result is blended over the
// animated pose by the weight.
#include "engine/anim/RigConstraint.h"

namespace spokes {

class TwoBoneIKConstraint : public RigConstraint {
  SPOKES_COMPONENT(TwoBoneIKConstraint)
 public:
  Ref<Transform> root, mid, tip;
  Ref<Transform> target;
  Ref<Transform> hint;  // optional
  float targetPositionWeight = 1;
  float targetRotationWeight = 0;
  float hintWeight = 1;

  void Fields(FieldVisitor& v) override;

 protected:
  bool Bind() override;
  void Apply(float w) override;
  Transform* constrainedBone() const override { return root.get(); }

 private:
  Quaternion tipOffset_{1, 0, 0, 0};  // tip rotation relative to the target's, at rest
};

}  // namespace spokes
