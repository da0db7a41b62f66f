#pragma once
// Collision of two boxes when one of them is a trigger volume. A trigger only needs to know
// that something is inside it, so instead of Bullet's full box-box contact clipping (the
// costliest test of a race step: computer riders' frames inside checkpoint and lap volumes) it
// asks whether the boxes overlap, by separating axes, and keeps one contact point halfway
// between their centres while they do. Solid box pairs keep Bullet's own algorithm.
// Included by this module's .cpp files only.
#include <btBulletCollisionCommon.h>

namespace spokes::bt {

// Whether two boxes (half extents, margins included) posed at a and b overlap; if so, the axis
// of least overlap (unit, world, pointing from b towards a) and the overlap along it.
bool BoxesOverlap(const btVector3& halfA, const btTransform& a, const btVector3& halfB,
                  const btTransform& b, btVector3& axis, btScalar& depth);

class TriggerBoxPair : public btActivatingCollisionAlgorithm {
 public:
  TriggerBoxPair(const btCollisionAlgorithmConstructionInfo& info,
                 const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1);
  ~TriggerBoxPair() override;

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

  // Makes a TriggerBoxPair for a pair with a trigger in it, else what `solid` makes.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(btCollisionAlgorithmCreateFunc* solidPairs) : solid(solidPairs) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override;
    btCollisionAlgorithmCreateFunc* solid;
  };

 private:
  btPersistentManifold* manifold_ = nullptr;
};

}  // namespace spokes::bt
