#pragma once
// Multi-parent: the constrained bone follows its sources as if it were their child, keeping the
// offset it had to each when the rig was built; several sources share by their weights. The
// constraint's weight blends the followed pose over the animated one.
#include <vector>

#include "engine/anim/RigConstraint.h"

namespace spokes {

class MultiParentConstraint : public RigConstraint {
  SPOKES_COMPONENT(MultiParentConstraint)
 public:
  Ref<Transform> constrainedObject;
  std::vector<WeightedTransform> sources;

  void Fields(FieldVisitor& v) override;

 protected:
  bool Bind() override;
  void Apply(float w) override;
  Transform* constrainedBone() const override { return constrainedObject.get(); }

 private:
  struct Offset {
    Vector3 position;  // in the source's axes
    Quaternion rotation;
  };
  std::vector<Offset> offsets_;
};

}  // namespace spokes
