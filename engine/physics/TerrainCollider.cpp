/*
 * Offers a grid of heights as a collision shape and answers height queries from the same samples.
 * Describe packs the fields into shared data once and reuses it, so edits to the fields show in
 * the shape only after SetHeights has dropped that copy, while SampleHeight reads the fields
 * directly.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(TerrainCollider);

void TerrainCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("resolution", resolution);
  v.Field("size", size);
  v.Field("heights", heights);
}

void TerrainCollider::SetHeights(int sideResolution, const Vector3& terrainSize,
                                 std::vector<float> samples) {
  resolution = sideResolution;
  size = terrainSize;
  heights = std::move(samples);
  // Must come before Rebuild, or Describe would hand out the old samples again.
  data_.reset();
  changed_ = true;
  Rebuild();
}

ShapeDesc TerrainCollider::Describe(const Vector3&) const {
  if (!data_) data_ = std::make_shared<HeightFieldData>(HeightFieldData{resolution, size, heights});
  return ShapeDesc::Terrain(data_);
}

bool TerrainCollider::TakeShapeChange() {
  bool changed = changed_;
  changed_ = false;
  return changed;
}

float TerrainCollider::SampleHeight(float x, float z) const {
  if (resolution < 2 || heights.size() != static_cast<size_t>(resolution) * resolution) return 0;
  float cellX = size.x / static_cast<float>(resolution - 1);
  float cellZ = size.z / static_cast<float>(resolution - 1);
  float gx = std::clamp(x / cellX, 0.0f, static_cast<float>(resolution - 1));
  float gz = std::clamp(z / cellZ, 0.0f, static_cast<float>(resolution - 1));
  // Stopping one cell short keeps ix + 1 inside the grid. With resolution 3 and size.x 10, x = 10
  // gives gx = 2, ix = 1 and fx = 1.
  int ix = std::min(static_cast<int>(gx), resolution - 2);
  int iz = std::min(static_cast<int>(gz), resolution - 2);
  float fx = gx - ix, fz = gz - iz;
  auto h = [&](int cx, int cz) { return heights[cz * resolution + cx] * size.y; };
  // Each cell is split along the diagonal from (x+1, z) to (x, z+1), as Bullet splits it.
  if (fx + fz <= 1)
    return h(ix, iz) + fx * (h(ix + 1, iz) - h(ix, iz)) + fz * (h(ix, iz + 1) - h(ix, iz));
  // The far triangle is measured back from its own corner: at fx = fz = 1 both slopes drop out.
  return h(ix + 1, iz + 1) + (1 - fx) * (h(ix, iz + 1) - h(ix + 1, iz + 1)) +
         (1 - fz) * (h(ix + 1, iz) - h(ix + 1, iz + 1));
}

}  // namespace spokes
