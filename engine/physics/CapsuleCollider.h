/*
 * Declares a capsule collider whose fields may be edited directly. The applied copies start at the
 * same defaults as the public fields, so an untouched capsule reports no change.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace spokes {

class CapsuleCollider : public Collider {
  SPOKES_COMPONENT(CapsuleCollider)

 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // 0 = x, 1 = y, 2 = z

  void Fields(FieldVisitor& v) override;

 protected:
  ShapeDesc Describe(const Vector3& lossyScale) const override;
  Vector3 localCenter() const override { return center; }
  bool TakeShapeChange() override;

 private:
  Vector3 appliedCenter_{0, 0, 0};
  float appliedRadius_ = 0.5f, appliedHeight_ = 2.0f;
  int appliedDirection_ = 1;
};

}  // namespace spokes
