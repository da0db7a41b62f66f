#include "engine/physics/TriangleContacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <utility>

namespace spokes::bt {
namespace {

// Bullet's edge correction expects the triangle as the contact's second object (B).
void SwapSides(btManifoldPoint& cp) {
  std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
  std::swap(cp.m_localPointA, cp.m_localPointB);
  cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
}

// A sphere touches a plane at the point straight below its centre along the normal; the distance
// is the centre's height over the triangle's plane less the radius.
void PlaceOnSphere(btManifoldPoint& cp, const btCollisionObjectWrapper* sphere,
                   const btCollisionObjectWrapper* triangle) {
  const btVector3 centre = sphere->getWorldTransform().getOrigin();
  const btScalar radius =
      static_cast<const btSphereShape*>(sphere->getCollisionShape())->getRadius();
  const btVector3& n = cp.m_normalWorldOnB;  // from the triangle towards the sphere
  const btScalar distance = (centre - cp.m_positionWorldOnB).dot(n) - radius;
  const btVector3 onSphere = centre - n * radius;
  const btVector3 onTriangle = onSphere - n * distance;
  cp.m_positionWorldOnA = onSphere;
  cp.m_positionWorldOnB = onTriangle;
  cp.m_localPointA = sphere->getCollisionObject()->getWorldTransform().invXform(onSphere);
  cp.m_localPointB = triangle->getCollisionObject()->getWorldTransform().invXform(onTriangle);
  cp.m_distance1 = distance;
}

}  // namespace

void SettleTriangleContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0,
                           int index0, const btCollisionObjectWrapper* w1, int part1, int index1) {
  const bool triangleIsB = w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
  const bool triangleIsA =
      !triangleIsB && w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
  if (!triangleIsA && !triangleIsB) return;
  const btCollisionObjectWrapper* triangle = triangleIsB ? w1 : w0;
  const btCollisionObjectWrapper* other = triangleIsB ? w0 : w1;
  if (triangleIsA) SwapSides(cp);
  // Shared edges that are flat or fold inward take the face's normal; outward folds keep theirs.
  btAdjustInternalEdgeContacts(cp, triangle, other, triangleIsB ? part1 : part0,
                               triangleIsB ? index1 : index0);
  if (other->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
    PlaceOnSphere(cp, other, triangle);
  if (triangleIsA) SwapSides(cp);
}

}  // namespace spokes::bt
