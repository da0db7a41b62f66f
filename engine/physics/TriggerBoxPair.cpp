#include "engine/physics/TriggerBoxPair.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <cmath>
#include <new>

namespace spokes::bt {
namespace {

bool IsTrigger(const btCollisionObjectWrapper* w) {
  return (w->getCollisionObject()->getCollisionFlags() &
          btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Near-parallel edges make their cross product tiny; this keeps such an axis from claiming a
// separation that rounding made up.
constexpr btScalar kParallel = 1e-6f;

}  // namespace

bool BoxesOverlap(const btVector3& halfA, const btTransform& a, const btVector3& halfB,
                  const btTransform& b, btVector3& axis, btScalar& depth) {
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3& rb = b.getBasis();
  const btVector3 centres = a.getOrigin() - b.getOrigin();  // from b towards a
  btScalar least = BT_LARGE_FLOAT;
  btVector3 leastAxis(0, 1, 0);
  // Overlap of the two boxes' shadows on the line along `l` (need not be unit); false when
  // they are apart there.
  auto along = [&](const btVector3& l) {
    const btScalar length2 = l.length2();
    if (length2 < kParallel) return true;  // no axis: the edges are parallel
    const btScalar length = std::sqrt(length2);
    const btVector3 u = l / length;
    btScalar reach = 0;
    for (int i = 0; i < 3; ++i) {
      reach += halfA[i] * std::fabs(u.dot(ra.getColumn(i)));
      reach += halfB[i] * std::fabs(u.dot(rb.getColumn(i)));
    }
    const btScalar gap = u.dot(centres);
    const btScalar overlap = reach - std::fabs(gap);
    if (overlap < 0) return false;
    if (overlap < least) {
      least = overlap;
      leastAxis = gap < 0 ? -u : u;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!along(ra.getColumn(i)) || !along(rb.getColumn(i))) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!along(ra.getColumn(i).cross(rb.getColumn(j)))) return false;
  axis = leastAxis;
  depth = least;
  return true;
}

TriggerBoxPair::TriggerBoxPair(const btCollisionAlgorithmConstructionInfo& info,
                               const btCollisionObjectWrapper* w0,
                               const btCollisionObjectWrapper* w1)
    : btActivatingCollisionAlgorithm(info, w0, w1) {
  if (m_dispatcher->needsCollision(w0->getCollisionObject(), w1->getCollisionObject()))
    manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
}

TriggerBoxPair::~TriggerBoxPair() {
  if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void TriggerBoxPair::processCollision(const btCollisionObjectWrapper* w0,
                                      const btCollisionObjectWrapper* w1, const btDispatcherInfo&,
                                      btManifoldResult* result) {
  if (!manifold_) return;
  result->setPersistentManifold(manifold_);
  manifold_->clearManifold();  // touching is decided afresh each step
  const auto* box0 = static_cast<const btBoxShape*>(w0->getCollisionShape());
  const auto* box1 = static_cast<const btBoxShape*>(w1->getCollisionShape());
  const btTransform& pose0 = w0->getWorldTransform();
  const btTransform& pose1 = w1->getWorldTransform();
  btVector3 axis;
  btScalar depth;
  if (!BoxesOverlap(box0->getHalfExtentsWithMargin(), pose0, box1->getHalfExtentsWithMargin(),
                    pose1, axis, depth))
    return;
  const btVector3 between = (pose0.getOrigin() + pose1.getOrigin()) * btScalar(0.5);
  result->addContactPoint(axis, between, -depth);
}

btCollisionAlgorithm* TriggerBoxPair::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* w0,
    const btCollisionObjectWrapper* w1) {
  if (!IsTrigger(w0) && !IsTrigger(w1)) return solid->CreateCollisionAlgorithm(info, w0, w1);
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxPair));
  return new (memory) TriggerBoxPair(info, w0, w1);
}

}  // namespace spokes::bt
