/*
 * Supplies the box-specific parts that the Collider base calls: the serialised fields, the scaled
 * shape and the change check.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/FieldVisitor.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("center", center);
  v.Field("size", size);
}

ShapeDesc BoxCollider::Describe(const Vector3& lossyScale) const {
  // A mirrored scale still gives positive sides: size (1, 2, 1) at scale (-2, 1, 1) becomes (2, 2,
  // 1).
  return ShapeDesc::Box(glm::abs(size * lossyScale));
}

bool BoxCollider::TakeShapeChange() {
  bool changed = center != appliedCenter_ || size != appliedSize_;
  appliedCenter_ = center;
  appliedSize_ = size;
  return changed;
}

}  // namespace spokes
