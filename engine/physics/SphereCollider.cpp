/*
 * Describes a sphere scaled with its object, and reports once when its centre or radius has
 * changed since the last time it was asked.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("center", center);
  v.Field("radius", radius);
}

ShapeDesc SphereCollider::Describe(const Vector3& s) const {
  // One radius cannot stretch per axis: 0.5 under scale (1, -3, 2) becomes 1.5.
  float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return ShapeDesc::Sphere(std::fabs(radius) * scale);
}

bool SphereCollider::TakeShapeChange() {
  bool changed = center != appliedCenter_ || radius != appliedRadius_;
  appliedCenter_ = center;
  appliedRadius_ = radius;
  return changed;
}

}  // namespace spokes
