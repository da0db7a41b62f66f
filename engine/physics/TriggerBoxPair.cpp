/*
 * Decides whether two boxes overlap when at least one is a trigger, and reports that as a single
 * contact point. CreateFunc chooses this algorithm for such pairs and leaves solid pairs to
 * another one. The constructor obtains a manifold, processCollision empties and refills it on each
 * call, and the destructor gives it back. The test itself, BoxesOverlap, looks for an axis along
 * which the boxes' shadows are apart.
 */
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

// Two boxes are apart exactly when one of 15 axes separates them: three face normals of each and
// nine cross products of their edges. On true, axis is the unit direction from b towards a with
// the least overlap, and depth is that overlap. On false neither is written. Boxes that just touch
// count as overlapping.
bool BoxesOverlap(const btVector3& halfA, const btTransform& a, const btVector3& halfB,
                  const btTransform& b, btVector3& axis, btScalar& depth) {
  // Everything in a's axes: r[i][j] = a_i . b_j, t = the centres' offset from b towards a.
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3& rb = b.getBasis();
  btScalar r[3][3], abs[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The columns of a basis are the box's own axes in world space.
      r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
      abs[i][j] = std::fabs(r[i][j]) + kParallel;
    }
  const btVector3 offset = a.getOrigin() - b.getOrigin();
  const btScalar t[3] = {offset.dot(ra.getColumn(0)), offset.dot(ra.getColumn(1)),
                         offset.dot(ra.getColumn(2))};
  btScalar least = BT_LARGE_FLOAT;
  btVector3 leastAxis(0, 1, 0);
  // An axis with the two shadows' reach and the centres' gap along it, both scaled by the
  // axis's length; false when the shadows are apart.
  auto keep = [&](btScalar reach, btScalar gap, btScalar length, const btVector3& local) {
    // Half sizes of 1 each and centres 1.5 apart give a reach of 2 and an overlap of 0.5.
    const btScalar overlap = reach - std::fabs(gap);
    if (overlap < 0) return false;
    // Overlap and length carry the same scale, so this compares overlap / length with least
    // without dividing. Very short axes can still separate the boxes but are never chosen as the
    // direction. On a tie the earlier axis stays.
    if (length > btScalar(1e-3) && overlap < least * length) {
      least = overlap / length;
      // Flipped when the gap is negative, so the result points from b towards a.
      leastAxis = ra * (gap < 0 ? -local : local) / length;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i) {  // a's faces
    // The reach is a's half size plus half the shadow b casts on this axis.
    const btScalar reach =
        halfA[i] + halfB[0] * abs[i][0] + halfB[1] * abs[i][1] + halfB[2] * abs[i][2];
    btVector3 local(0, 0, 0);
    local[i] = 1;
    if (!keep(reach, t[i], 1, local)) return false;
  }
  for (int j = 0; j < 3; ++j) {  // b's faces
    const btScalar reach =
        halfA[0] * abs[0][j] + halfA[1] * abs[1][j] + halfA[2] * abs[2][j] + halfB[j];
    const btScalar gap = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (!keep(reach, gap, 1, btVector3(r[0][j], r[1][j], r[2][j]))) return false;
  }
  for (int i = 0; i < 3; ++i) {  // an edge of each: a_i x b_j, in a's axes
    // The next two indices in cyclic order give the cross product. In a's axes a_i is a unit
    // vector, so the product has no component along i and only i1 and i2 are filled in.
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar reach = halfA[i1] * abs[i2][j] + halfA[i2] * abs[i1][j] +
                             halfB[j1] * abs[i][j2] + halfB[j2] * abs[i][j1];
      const btScalar gap = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      btVector3 local(0, 0, 0);
      local[i1] = -r[i2][j];
      local[i2] = r[i1][j];
      if (!keep(reach, gap, local.length(), local)) return false;
    }
  }
  axis = leastAxis;
  depth = least;
  return true;
}

TriggerBoxPair::TriggerBoxPair(const btCollisionAlgorithmConstructionInfo& info,
                               const btCollisionObjectWrapper* w0,
                               const btCollisionObjectWrapper* w1)
    : btActivatingCollisionAlgorithm(info, w0, w1) {
  // When the dispatcher refuses the pair, manifold_ stays null and processCollision does nothing.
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
  // The midpoint between the centres need not lie on either surface. It serves to record the
  // touch, as Bullet does not push objects apart when one has no contact response.
  const btVector3 between = (pose0.getOrigin() + pose1.getOrigin()) * btScalar(0.5);
  // Bullet takes a negative distance as penetration.
  result->addContactPoint(axis, between, -depth);
}

btCollisionAlgorithm* TriggerBoxPair::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* w0,
    const btCollisionObjectWrapper* w1) {
  if (!IsTrigger(w0) && !IsTrigger(w1)) return solid->CreateCollisionAlgorithm(info, w0, w1);
  // Bullet frees algorithms through the dispatcher, so the memory has to come from there and the
  // object is built in place.
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxPair));
  return new (memory) TriggerBoxPair(info, w0, w1);
}

}  // namespace spokes::bt
