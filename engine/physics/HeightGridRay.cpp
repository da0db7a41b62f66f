#include "engine/physics/HeightGridRay.h"

#include <algorithm>
#include <cmath>

namespace spokes::bt {
namespace {

// Rays whose footprint spans more cells than this on a side go to Bullet's grid walk, which
// visits only the cells along the ray.
constexpr int kMaxSpan = 8;

// Bullet's btTriangleRaycastCallback::processTriangle for one triangle, in the field's frame:
// the segment must cross the triangle's plane; the crossing counts when it lies inside the
// triangle or on its edges (with Bullet's small tolerance, so shared edges leave no gap).
void CrossTriangle(const btVector3& v0, const btVector3& v1, const btVector3& v2,
                   const btVector3& from, const btVector3& to, btScalar& nearest, btVector3& normal,
                   bool& found) {
  const btVector3 n = (v1 - v0).cross(v2 - v0);
  const btScalar plane = v0.dot(n);
  const btScalar a = n.dot(from) - plane;
  const btScalar b = n.dot(to) - plane;
  if (a * b >= btScalar(0)) return;  // both ends on one side
  const btScalar fraction = a / (a - b);
  if (!(fraction < nearest)) return;
  const btScalar tolerance = n.length2() * btScalar(-0.0001);
  btVector3 point;
  point.setInterpolate3(from, to, fraction);
  const btVector3 p0 = v0 - point, p1 = v1 - point, p2 = v2 - point;
  if (p0.cross(p1).dot(n) < tolerance) return;
  if (p1.cross(p2).dot(n) < tolerance) return;
  if (p2.cross(p0).dot(n) < tolerance) return;
  nearest = fraction;
  normal = a <= btScalar(0) ? -n : n;  // towards the side the ray comes from
  found = true;
}

}  // namespace

bool IsTurned(const btTransform& pose) {
  const btMatrix3x3& basis = pose.getBasis();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::fabs(basis[r][c] - (r == c ? 1 : 0)) > 1e-6f) return true;
  return false;
}

GridRayAnswer CastRayOnGrid(const HeightGrid& grid, const btTransform& fieldPose,
                            const btVector3& from, const btVector3& to, btScalar before,
                            GridRayHit& hit) {
  if (!grid.usable() || IsTurned(fieldPose)) return GridRayAnswer::Unanswered;
  const btVector3 a = from - fieldPose.getOrigin();
  const btVector3 b = to - fieldPose.getOrigin();
  const float half = grid.half();
  const float x0 = std::min(a.x(), b.x()) / grid.cellX + half;
  const float x1 = std::max(a.x(), b.x()) / grid.cellX + half;
  const float z0 = std::min(a.z(), b.z()) / grid.cellZ + half;
  const float z1 = std::max(a.z(), b.z()) / grid.cellZ + half;
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(z0) || !std::isfinite(z1))
    return GridRayAnswer::Unanswered;
  const float last = static_cast<float>(grid.resolution - 1);
  if (x1 < 0 || z1 < 0 || x0 > last || z0 > last) return GridRayAnswer::Miss;  // beside it
  // Cells, not samples: cell (i, j) spans samples i..i+1, j..j+1. Clamped before the
  // conversion, so no footprint, however far it reaches, overflows an int.
  auto cell = [&](float at) {
    return static_cast<int>(std::clamp(std::floor(at), 0.0f, last - 1));
  };
  const int i0 = cell(x0), i1 = cell(x1), j0 = cell(z0), j1 = cell(z1);
  if (i1 - i0 >= kMaxSpan || j1 - j0 >= kMaxSpan) return GridRayAnswer::Unanswered;

  btScalar nearest = before;
  btVector3 normal(0, 1, 0);
  bool found = false;
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      // Each cell splits along the diagonal from (i + 1, j) to (i, j + 1), as Bullet's field
      // does without diamond or zigzag subdivision, in Bullet's vertex order.
      const btVector3 p00 = grid.vertex(i, j), p01 = grid.vertex(i, j + 1);
      const btVector3 p10 = grid.vertex(i + 1, j), p11 = grid.vertex(i + 1, j + 1);
      CrossTriangle(p00, p01, p10, a, b, nearest, normal, found);
      CrossTriangle(p10, p01, p11, a, b, nearest, normal, found);
    }
  }
  if (!found) return GridRayAnswer::Miss;
  hit.fraction = nearest;
  hit.normal = normal;  // the field is unturned: its axes are the world's
  return GridRayAnswer::Hit;
}

}  // namespace spokes::bt
