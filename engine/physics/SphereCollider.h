#pragma once
#include "engine/physics/Collider.h"

namespace spokes {

class SphereCollider : public Collider {
  SPOKES_COMPONENT(SphereCollider)

 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;  // scaled by the largest axis of the object's scale

  void Fields(FieldVisitor& v) override;

 protected:
  ShapeDesc Describe(const Vector3& lossyScale) const override;
  Vector3 localCenter() const override { return center; }
  bool TakeShapeChange() override;

 private:
  Vector3 appliedCenter_{0, 0, 0};
  float appliedRadius_ = 0.5f;
};

}  // namespace spokes
