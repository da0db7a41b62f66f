#pragma once
// Where the samples of a height field collider stand, in the field object's own frame, laid out
// as Bullet lays them: sample (i, j) of a resolution x resolution grid, row by row along z, at
// ((i - (n - 1) / 2) * cellX, height - centreHeight, (j - (n - 1) / 2) * cellZ). Read by the
// quick questions the world asks a height field without walking it through Bullet.
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <vector>

namespace spokes::bt {

struct HeightGrid {
  const std::vector<float>* heights = nullptr;  // metres, resolution x resolution
  int resolution = 0;
  float cellX = 0, cellZ = 0;
  float centreHeight = 0;  // the height Bullet centres the field on

  bool usable() const {
    return heights && resolution >= 2 && cellX > 0 && cellZ > 0 &&
           heights->size() == static_cast<size_t>(resolution) * static_cast<size_t>(resolution);
  }
  float half() const { return 0.5f * static_cast<float>(resolution - 1); }
  float height(int i, int j) const {
    return (*heights)[static_cast<size_t>(j) * static_cast<size_t>(resolution) +
                      static_cast<size_t>(i)];
  }
  // Sample (i, j) in the field object's frame.
  btVector3 vertex(int i, int j) const {
    return btVector3((static_cast<float>(i) - half()) * cellX, height(i, j) - centreHeight,
                     (static_cast<float>(j) - half()) * cellZ);
  }
};

// A pose whose basis is not the identity: the grid questions answer only for unturned fields.
bool IsTurned(const btTransform& pose);

}  // namespace spokes::bt
