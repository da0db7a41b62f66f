#pragma once
// Bullet objects behind PhysicsWorld, shared by the .cpp files of this module.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerBoxPair.h"

namespace spokes {

// Who owns a collision object: the body for a rigid body, the collider's body for a collider's
// own object (null for static geometry).
PhysicsBody* OwnerBodyOf(const btCollisionObject* object);
// The collider a contact point or ray hit belongs to; index is the compound child index.
PhysicsCollider* ColliderOf(const btCollisionObject* object, int index);

// Rejects pairs the game never wants: different groups that do not meet, two parts of one body,
// and bodies whose joint switches their collisions off.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Clamps every body's angular velocity to its own limit after the solver and before the poses
// are integrated, the way the game's bodies expect.
class SteppingWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void integrateTransforms(btScalar timeStep) override;
};

// Bullet's solver with SolveRow for every non-contact row (drives need it to converge). Bullet
// resets its row solvers whenever the solver mode changes, so the mode is fixed here too.
class DriveAwareSolver : public btSequentialImpulseConstraintSolver {
 public:
  static constexpr int kSolverMode = SOLVER_USE_WARMSTARTING;  // no SIMD: it bypasses SolveRow
  DriveAwareSolver();
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  // Box pairs with a trigger in them; solid box pairs go on to Bullet's own algorithm.
  bt::TriggerBoxPair::CreateFunc boxPairs{
      configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)};
  btDbvtBroadphase broadphase;
  DriveAwareSolver solver;
  PairFilter filter;
  SteppingWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btAlignedObjectArray<const btDbvtNode*> rayStack;  // ray casts' walk through the broadphase
};

}  // namespace spokes
