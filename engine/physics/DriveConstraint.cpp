#include "engine/physics/DriveConstraint.h"

#include "engine/physics/BulletConvert.h"

namespace spokes {
using bt::ToBt;

DriveConstraint::DriveConstraint(const PhysicsJoint& joint, btRigidBody& a, btRigidBody& b)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), joint_(joint) {}

void DriveConstraint::getInfo1(btConstraintInfo1* info) {
  rows_.clear();
  joint_.CollectDriveRows(rows_);
  info->m_numConstraintRows = static_cast<int>(rows_.size());
  info->nub = 6 - info->m_numConstraintRows;
}

void DriveConstraint::getInfo2(btConstraintInfo2* info) {
  const btRigidBody& a = getRigidBodyA();
  const btRigidBody& b = getRigidBodyB();
  float h = 1.0f / info->fps;
  for (size_t r = 0; r < rows_.size(); ++r) {
    const DriveRow& row = rows_[r];
    int s = static_cast<int>(r) * info->rowskip;
    btVector3 n = ToBt(row.axis);
    btVector3 angularA = n, angularB = -n, linear(0, 0, 0);
    if (!row.angular) {
      linear = n;
      angularA = ToBt(row.armA).cross(n);
      angularB = -ToBt(row.armB).cross(n);
    }
    for (int i = 0; i < 3; ++i) {
      info->m_J1linearAxis[s + i] = linear[i];
      info->m_J1angularAxis[s + i] = angularA[i];
      if (info->m_J2linearAxis) info->m_J2linearAxis[s + i] = -linear[i];
      info->m_J2angularAxis[s + i] = angularB[i];
    }
    // Effective inverse mass of the row, as the solver will see it.
    float k = a.getInvMass() * linear.length2() + b.getInvMass() * linear.length2() +
              angularA.dot(a.getInvInertiaTensorWorld() * angularA) +
              angularB.dot(b.getInvInertiaTensorWorld() * angularB);
    // Implicit spring: u' + gamma * impulse = spring * error / (spring * h + damper), with u the
    // row velocity (minus the displacement's rate) and gamma = 1 / (h (spring * h + damper)).
    float stiffness = row.spring * h + row.damper;
    if (!(k > 0) || !(stiffness > 0)) {
      info->m_constraintError[s] = 0;
      info->cfm[s] = 0;
      info->m_lowerLimit[s] = 0;
      info->m_upperLimit[s] = 0;
      continue;
    }
    info->m_constraintError[s] = row.spring * row.error / stiffness;
    info->cfm[s] = 1.0f / (h * stiffness * k);
    // The row's impulse pushes this body against the axis: force on it is -impulse / h.
    info->m_lowerLimit[s] = -row.maxForce * h;
    info->m_upperLimit[s] = -row.minForce * h;
  }
}

btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
  delta -= (c.m_contactNormal1.dot(a.internalGetDeltaLinearVelocity()) +
            c.m_relpos1CrossNormal.dot(a.internalGetDeltaAngularVelocity())) *
           c.m_jacDiagABInv;
  delta -= (c.m_contactNormal2.dot(b.internalGetDeltaLinearVelocity()) +
            c.m_relpos2CrossNormal.dot(b.internalGetDeltaAngularVelocity())) *
           c.m_jacDiagABInv;
  // Only soft rows pay for the division; every other row takes Bullet's step unchanged.
  if (c.m_cfm != 0) delta /= (1 + c.m_cfm);
  btScalar sum = btScalar(c.m_appliedImpulse) + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - btScalar(c.m_appliedImpulse);
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (sum > c.m_upperLimit) {
    delta = c.m_upperLimit - btScalar(c.m_appliedImpulse);
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  a.internalApplyImpulse(c.m_contactNormal1 * a.internalGetInvMass(), c.m_angularComponentA, delta);
  b.internalApplyImpulse(c.m_contactNormal2 * b.internalGetInvMass(), c.m_angularComponentB, delta);
  return delta * (1.0f / c.m_jacDiagABInv);
}

}  // namespace spokes
