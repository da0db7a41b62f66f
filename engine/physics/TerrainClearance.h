#pragma once
// The heights of a height field collider kept for one question: does a box in world space lie
// wholly above the field where it stands? Most of what rides over a terrain is far from touching
// it (a computer rider's frame sits on its wheel rays, a trigger on a bicycle floats above the
// ground), and Bullet would still walk every triangle under its bounds each step to find that.
#include <btBulletCollisionCommon.h>

#include "engine/physics/HeightGrid.h"

namespace spokes::bt {

class TerrainClearance {
 public:
  explicit TerrainClearance(const HeightGrid& grid) : grid_(grid) {}

  // True when every sample of the field under the box's x/z footprint (and its neighbours, so
  // every triangle that reaches into the footprint counts) lies lower than the box's bottom
  // less `gap`. fieldPose is the field object's pose; a turned field, or a footprint wider than
  // a few dozen cells, answers false (the full test then decides).
  bool Clears(const btTransform& fieldPose, const btVector3& boxMin, const btVector3& boxMax,
              btScalar gap) const;
  const HeightGrid& grid() const { return grid_; }

 private:
  HeightGrid grid_;
};

}  // namespace spokes::bt
