#include "engine/physics/TerrainClearance.h"

#include <algorithm>
#include <cmath>

namespace spokes::bt {
namespace {
// Footprints wider than this many samples on a side go to the full test: scanning them would
// cost more than it saves.
constexpr int kMaxSpan = 12;
}  // namespace

bool TerrainClearance::Clears(const btTransform& fieldPose, const btVector3& boxMin,
                              const btVector3& boxMax, btScalar gap) const {
  if (IsTurned(fieldPose) || !grid_.usable()) return false;

  // Bullet places sample (i, j) at (i - (n - 1) / 2) * cell from the field object's origin.
  const btVector3& origin = fieldPose.getOrigin();
  const float half = grid_.half();
  const float x0 = (boxMin.x() - origin.x()) / grid_.cellX + half;
  const float x1 = (boxMax.x() - origin.x()) / grid_.cellX + half;
  const float z0 = (boxMin.z() - origin.z()) / grid_.cellZ + half;
  const float z1 = (boxMax.z() - origin.z()) / grid_.cellZ + half;
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(z0) || !std::isfinite(z1))
    return false;
  const int last = grid_.resolution - 1;
  // Beside the field: no triangle under it at all.
  if (x1 < 0 || z1 < 0 || x0 > static_cast<float>(last) || z0 > static_cast<float>(last))
    return true;
  // Clamped before the conversion, so that no bounds, however far they reach, overflow an int.
  auto sample = [&](float at) {
    return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(last)));
  };
  const int i0 = sample(std::floor(x0)), i1 = sample(std::ceil(x1));
  const int j0 = sample(std::floor(z0)), j1 = sample(std::ceil(z1));
  if (i1 - i0 > kMaxSpan || j1 - j0 > kMaxSpan) return false;

  // A sample at height h stands at origin.y + h - centreHeight in the world.
  const float limit = boxMin.y() - gap - origin.y() + grid_.centreHeight;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i)
      if (!(grid_.height(i, j) < limit)) return false;
  return true;
}

}  // namespace spokes::bt
