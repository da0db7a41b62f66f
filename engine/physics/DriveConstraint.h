#pragma once
// Bullet constraint that carries a joint's drives and soft limit as soft constraint rows: each
// row is an implicit spring-damper, so the solver finds its force together with contacts and
// the joint's locked axes. Included by this module's .cpp files only.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/PhysicsJoint.h"

namespace spokes {

class DriveConstraint : public btTypedConstraint {
 public:
  DriveConstraint(const PhysicsJoint& joint, btRigidBody& a, btRigidBody& b);

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  const PhysicsJoint& joint_;
  std::vector<DriveRow> rows_;  // gathered by getInfo1, written by getInfo2
};

// Row solver for the world's non-contact rows: Bullet's own, except that a soft row (cfm > 0)
// steps straight to its fixed point instead of overshooting it, so soft rows converge for any
// spring. Rows without cfm (every Bullet joint row, friction) are solved exactly as Bullet does.
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

}  // namespace spokes
