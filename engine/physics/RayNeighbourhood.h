#pragma once
// Short rays cast close together under one filter (a vehicle's wheel rays in one step): the
// broadphase is asked once for everything whose bounds reach into the box the rays span, and
// each ray then tests only those objects, with the same answer PhysicsWorld::Raycast gives.
// Walking the broadphase trees costs a short ray more than testing what it finds there.
// Included by this module's .cpp files only.
#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace spokes {

class RayNeighbourhood {
 public:
  // Everything in the world whose broadphase box overlaps lo..hi and that `filter` lets a ray
  // meet. The filter is kept by reference: it must outlive the neighbourhood's use.
  void Gather(const PhysicsWorld& world, const btVector3& lo, const btVector3& hi,
              const RayQueryFilter& filter);
  // Whether the segment from -> to lies inside the gathered box.
  bool Covers(const btVector3& from, const btVector3& to) const;
  // PhysicsWorld::Raycast for a ray the box covers, among the gathered objects only.
  bool Raycast(const PhysicsWorld& world, const Vector3& origin, const Vector3& direction,
               RayHitInfo& hit, float maxDistance) const;

 private:
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
  const RayQueryFilter* filter_ = nullptr;
  btAlignedObjectArray<const btBroadphaseProxy*> proxies_;  // kept: a step allocates nothing
};

}  // namespace spokes
