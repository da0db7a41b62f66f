#pragma once
// A ray against a height field's triangles straight from its grid: only the cells under the ray
// are looked at, with the triangles split and the hits reported exactly as Bullet's own ray test
// on btHeightfieldTerrainShape does (same fraction, same unnormalised face normal, turned to
// face the ray's start). A wheel's short ray then costs a few triangle tests instead of Bullet's
// ray set-up and grid walk.
#include <btBulletCollisionCommon.h>

#include "engine/physics/HeightGrid.h"

namespace spokes::bt {

enum class GridRayAnswer {
  Hit,
  Miss,
  Unanswered  // turned field or a ray over too many cells: ask Bullet
};

struct GridRayHit {
  btScalar fraction = 1;
  btVector3 normal{0, 1, 0};  // world axes, not normalised
};

// Nearest crossing of the segment from -> to (world) with the field posed at fieldPose, nearer
// than `before` (a fraction of the segment).
GridRayAnswer CastRayOnGrid(const HeightGrid& grid, const btTransform& fieldPose,
                            const btVector3& from, const btVector3& to, btScalar before,
                            GridRayHit& hit);

}  // namespace spokes::bt
