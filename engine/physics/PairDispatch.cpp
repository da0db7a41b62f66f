/*
 * Filters collision pairs before Bullet's narrow phase. DispatchPair asks ClearOfTerrain, which
 * tries either object as the field; Above then compares the field's clearance with the other
 * object's broadphase box, so the boxes must be current. Whatever cannot be decided goes the
 * ordinary way.
 */
#include "engine/physics/PairDispatch.h"

#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/TerrainClearance.h"

namespace spokes::bt {
namespace {

// Beyond the two shapes' margins, which the bounds and the triangles already carry: room for
// Bullet's contact threshold and for rounding.
constexpr btScalar kClearanceGap = 0.05f;

const TerrainClearance* ClearanceOf(const btCollisionObject& object) {
  // Both tests must pass before the cast below: a body's user pointer, for one, holds a
  // PhysicsBody instead.
  if (object.getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE ||
      object.getUserIndex() != kColliderObject)
    return nullptr;
  return static_cast<const PhysicsCollider*>(object.getUserPointer())->clearance();
}

bool Above(const btCollisionObject& field, const btCollisionObject& other) {
  const TerrainClearance* clearance = ClearanceOf(field);
  const btBroadphaseProxy* proxy = other.getBroadphaseHandle();
  if (!clearance || !proxy) return false;
  // A field margin of 0.04 gives a gap of 0.09.
  const btScalar gap = field.getCollisionShape()->getMargin() + kClearanceGap;
  return clearance->Clears(field.getWorldTransform(), proxy->m_aabbMin, proxy->m_aabbMax, gap);
}

void ClearContacts(btCollisionAlgorithm* algorithm) {
  if (!algorithm) return;
  static thread_local btManifoldArray manifolds;  // kept: a step allocates nothing for it
  manifolds.resize(0);
  algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i)
    if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
}

}  // namespace

bool ClearOfTerrain(const btCollisionObject& a, const btCollisionObject& b) {
  return Above(a, b) || Above(b, a);
}

void DispatchPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (ClearOfTerrain(*a, *b)) {
    // Skipping the narrow phase also skips its refresh of the manifolds, so old contacts would
    // otherwise still reach the solver. The algorithm is null until the pair has first been
    // processed.
    ClearContacts(pair.m_algorithm);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace spokes::bt
