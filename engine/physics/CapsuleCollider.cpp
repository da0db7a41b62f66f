/*
 * Supplies the capsule-specific parts that the Collider base calls, including how a non-uniform
 * scale maps onto a radius and a height.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("center", center);
  v.Field("radius", radius);
  v.Field("height", height);
  v.Field("direction", direction);
}

ShapeDesc CapsuleCollider::Describe(const Vector3& s) const {
  // An out-of-range direction must not index the scale vector, so the raw values go on to the
  // base's ValidateShape check.
  if (direction < 0 || direction > 2) return ShapeDesc::Capsule(radius, height, direction);
  Vector3 a = glm::abs(s);
  // The length scales with its own axis, the radius with the larger of the other two.
  float along = a[direction];
  // The modulo wraps to the two other axes. With direction 1 and scale (2, 3, 1), radius 0.5
  // becomes 1 and height 2 becomes 6.
  float across = std::max(a[(direction + 1) % 3], a[(direction + 2) % 3]);
  return ShapeDesc::Capsule(std::fabs(radius) * across, std::fabs(height) * along, direction);
}

bool CapsuleCollider::TakeShapeChange() {
  bool changed = center != appliedCenter_ || radius != appliedRadius_ || height != appliedHeight_ ||
                 direction != appliedDirection_;
  appliedCenter_ = center;
  appliedRadius_ = radius;
  appliedHeight_ = height;
  appliedDirection_ = direction;
  return changed;
}

}  // namespace spokes
