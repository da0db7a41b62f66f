/*
 * Declares a box collider whose public fields can be edited directly, since the base compares them
 * with the private applied copies before each step.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace spokes {

class BoxCollider : public Collider {
  SPOKES_COMPONENT(BoxCollider)

 public:
  Vector3 center{0, 0, 0};  // in the object's own axes
  Vector3 size{1, 1, 1};

  void Fields(FieldVisitor& v) override;

 protected:
  ShapeDesc Describe(const Vector3& lossyScale) const override;
  Vector3 localCenter() const override { return center; }
  bool TakeShapeChange() override;

 private:
  Vector3 appliedCenter_{0, 0, 0}, appliedSize_{1, 1, 1};
};

}  // namespace spokes
