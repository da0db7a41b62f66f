/*
 * Ties a body to another body, or to the world, with two Bullet constraints: one holds locked axes
 * and hard limits, the other serves the springs and drives described by CollectDriveRows. The
 * connected side, or the world, is Bullet's body A and the owning body is B, and offsets and twist
 * are measured as B seen from A. Reanchor stores the joint frame on the A side, which makes the
 * current pose the zero pose, while the B side is derived from the settings whenever needed. Build
 * and Unbuild must be paired, and UpdateFrames must follow any change of anchor, axes or centre of
 * mass.
 */
#include "engine/physics/PhysicsJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/DriveConstraint.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace spokes {
namespace {
using bt::FromBt;
using bt::ToBt;

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kPi = 3.14159265358979f;

// Brings an angle into -pi to pi. In degrees, 190 becomes -170 and -190 becomes 170.
float WrapAngle(float radians) {
  radians = std::fmod(radians + kPi, 2 * kPi);
  // fmod keeps the sign of its input, so a negative remainder is moved up by one turn.
  if (radians < 0) radians += 2 * kPi;
  return radians - kPi;
}

// Twist of q about the x axis, in radians, -pi..pi.
float TwistAboutX(const Quaternion& q) {
  // The doubled angle can reach a full turn either way, and q and -q, the same rotation, give
  // results a turn apart. Wrapping makes them agree: w = -1 with x = 0 gives 2 pi, which wraps to
  // 0.
  return WrapAngle(2.0f * std::atan2(q.x, q.w));
}

// Bullet's lower > upper means the axis moves freely.
void MotionRange(ConfigurableJointMotion motion, float lo, float hi, float& outLo, float& outHi) {
  // Equal bounds allow no motion at all, which is how a locked axis is expressed.
  switch (motion) {
    case ConfigurableJointMotion::Locked:
      outLo = outHi = 0;
      return;
    case ConfigurableJointMotion::Free:
      outLo = 1;
      outHi = -1;
      return;
    case ConfigurableJointMotion::Limited:
      outLo = lo;
      outHi = hi;
      return;
  }
}

}  // namespace

PhysicsJoint::PhysicsJoint(PhysicsWorld& world, PhysicsBody& body, PhysicsBody* connected,
                           const JointSettings& settings, void* user)
    : world_(world), body_(&body), connected_(connected), settings_(settings), user_(user) {
  // Reanchor records the current pose first. It cannot set Bullet's frames yet, as the constraint
  // does not exist, so Build does that.
  Reanchor();
  Build();
}

// Does not free the two constraints. Unbuild or Detach must have run before.
PhysicsJoint::~PhysicsJoint() = default;

Quaternion PhysicsJoint::JointBasis() const {
  Vector3 x = settings_.axis;
  // Written as a negated comparison so that a NaN length also falls back to the x axis.
  if (!(glm::length(x) > 1e-6f)) x = Vector3(1, 0, 0);
  x = glm::normalize(x);
  // Removes the part of the secondary axis that lies along the main one: (1, 1, 0) with main axis
  // (1, 0, 0) becomes (0, 1, 0).
  Vector3 y = settings_.secondaryAxis - x * glm::dot(x, settings_.secondaryAxis);
  if (!(glm::length(y) > 1e-6f)) {
    // Secondary axis along the main one: any perpendicular will do.
    y = std::fabs(x.y) < 0.9f ? Vector3(0, 1, 0) - x * x.y : Vector3(1, 0, 0) - x * x.x;
  }
  y = glm::normalize(y);
  // The third column is the cross product, which keeps the matrix right-handed. Without that it
  // would not be a rotation and could not become a quaternion.
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y))));
}

void PhysicsJoint::Reanchor() {
  if (!body_) return;
  // The body's anchor defines the joint's place, and the connected side is fitted to it. Right
  // after this, the linear offset and the twist are both zero.
  Vector3 anchorWorld = body_->position() + body_->rotation() * settings_.anchor;
  Quaternion basisWorld = body_->rotation() * JointBasis();
  if (connected_) {
    Quaternion inv = glm::inverse(connected_->rotation());
    // Relative to the connected object's origin, not its centre of mass; UpdateFrames makes that
    // correction.
    connectedAnchor_ = inv * (anchorWorld - connected_->position());
    connectedBasis_ = glm::normalize(inv * basisWorld);
  } else {
    connectedAnchor_ = anchorWorld;
    connectedBasis_ = basisWorld;
  }
  UpdateFrames();
}

void PhysicsJoint::SetAxis(const Vector3& axis) {
  SetAxes(axis, settings_.secondaryAxis);
}

void PhysicsJoint::SetAxes(const Vector3& axis, const Vector3& secondaryAxis) {
  // After Detach the axes are only stored, since there is no pose to measure them against.
  if (!body_) {
    settings_.axis = axis;
    settings_.secondaryAxis = secondaryAxis;
    return;
  }
  SetAxes(axis, secondaryAxis, body_->rotation(),
          connected_ ? connected_->rotation() : Quaternion(1, 0, 0, 0));
}

// The rotations passed in are those at which the new axes count as untwisted. If the body has
// since turned 30 degrees about the joint axis, TwistAngle reads 30. The connected anchor is left
// alone, so the linear zero point does not move.
void PhysicsJoint::SetAxes(const Vector3& axis, const Vector3& secondaryAxis,
                           const Quaternion& bodyRotation, const Quaternion& connectedRotation) {
  settings_.axis = axis;
  settings_.secondaryAxis = secondaryAxis;
  if (!body_) return;
  // JointBasis reads the settings, so the new axes have to be stored before this.
  Quaternion basisWorld = bodyRotation * JointBasis();
  connectedBasis_ =
      glm::normalize(connected_ ? glm::inverse(connectedRotation) * basisWorld : basisWorld);
  UpdateFrames();
  body_->WakeUp();
}

void PhysicsJoint::Apply(const JointSettings& settings) {
  // Both comparisons need the old settings, so they come before the assignment.
  bool collisionChanged = settings.enableCollision != settings_.enableCollision;
  bool axesChanged = settings.axis != settings_.axis ||
                     settings.secondaryAxis != settings_.secondaryAxis ||
                     settings.anchor != settings_.anchor;
  settings_ = settings;
  if (!body_) return;
  if (collisionChanged) {
    // Bullet takes the no-collision choice only when a constraint is added, so a change means
    // building it again. Other limits can be updated in place, and drives are read from the
    // settings each time rows are collected.
    Unbuild();
    Build();
  } else {
    ApplyLimits();
  }
  // Moving the anchor or the axes makes the present pose the new zero, so any offset or twist
  // built up so far is forgotten.
  if (axesChanged) Reanchor();
  body_->WakeUp();
}

void PhysicsJoint::Build() {
  if (!body_) return;
  btRigidBody& b = *body_->body_;
  // Bullet's shared fixed body stands for the world.
  btRigidBody& a = connected_ ? *connected_->body_ : btTypedConstraint::getFixedBody();
  // The identity frames are placeholders that UpdateFrames replaces before the constraint joins
  // the world.
  constraint_ = new btGeneric6DofSpring2Constraint(a, b, btTransform::getIdentity(),
                                                   btTransform::getIdentity(), RO_XYZ);
  UpdateFrames();
  ApplyLimits();
  bool noCollision = connected_ && !settings_.enableCollision;
  if (noCollision) {
    // Forget contacts the two bodies (and what moves with them) already had; the pair filter
    // keeps them apart from now on.
    btOverlappingPairCache* pairs = world_.impl().world.getPairCache();
    for (btBroadphaseProxy* pa : connected_->Proxies())
      for (btBroadphaseProxy* pb : body_->Proxies())
        pairs->removeOverlappingPair(pa, pb, &world_.impl().dispatcher);
  }
  world_.impl().world.addConstraint(constraint_, noCollision);
  // Takes the bodies in the same order as the first constraint, so both agree on which side is A.
  drives_ = new DriveConstraint(*this, a, b);
  // The first constraint already carries the collision choice for this pair, so this one passes
  // false.
  world_.impl().world.addConstraint(drives_, false);
  body_->joints_.push_back(this);
  if (connected_) connected_->joints_.push_back(this);
}

void PhysicsJoint::Unbuild() {
  // Makes a repeated call harmless, also after Detach has cleared the bodies.
  if (!constraint_) return;
  // Each constraint leaves the world before it is deleted, because the world holds raw pointers.
  world_.impl().world.removeConstraint(drives_);
  delete drives_;
  drives_ = nullptr;
  world_.impl().world.removeConstraint(constraint_);
  delete constraint_;
  constraint_ = nullptr;
  for (PhysicsBody* b : {body_, connected_})
    if (b)
      b->joints_.erase(std::remove(b->joints_.begin(), b->joints_.end(), this), b->joints_.end());
}

void PhysicsJoint::Detach() {
  // Must come before the pointers are cleared, since Unbuild uses them to take the joint off both
  // bodies' lists.
  Unbuild();
  body_ = nullptr;
  connected_ = nullptr;
}

void PhysicsJoint::UpdateFrames() {
  if (!constraint_ || !body_) return;
  // Bullet wants frames relative to the centre of mass, while anchors are kept relative to the
  // object's origin. An anchor at (0, 1, 0) with the centre at (0, 0.4, 0) becomes (0, 0.6, 0).
  // The world side needs no such shift.
  btTransform inA = connected_
                        ? ToBt(connectedAnchor_ - connected_->centerOfMass(), connectedBasis_)
                        : ToBt(connectedAnchor_, connectedBasis_);
  btTransform inB = ToBt(settings_.anchor - body_->centerOfMass(), JointBasis());
  constraint_->setFrames(inA, inB);
}

void PhysicsJoint::ApplyLimits() {
  if (!constraint_) return;
  const JointSettings& s = settings_;
  // CollectDriveRows tests the same condition, so a limited axis is held either by Bullet or by a
  // spring row, not by both. Change the two together.
  bool softLinear = s.linearLimitSpring.spring > 0;
  float limit = std::fabs(s.linearLimit.limit);
  ConfigurableJointMotion linear[3] = {s.xMotion, s.yMotion, s.zMotion};
  for (int i = 0; i < 3; ++i) {
    float lo = 0, hi = 0;
    ConfigurableJointMotion m = linear[i];
    // A soft limit is a spring applied by ApplyDrives; Bullet leaves that axis free.
    if (m == ConfigurableJointMotion::Limited && softLinear) m = ConfigurableJointMotion::Free;
    MotionRange(m, -limit, limit, lo, hi);
    // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5, the latter in radians.
    constraint_->setLimit(i, lo, hi);
    constraint_->setBounce(i, s.linearLimit.bounciness);
  }
  // Reversing the sense swaps the ends as well as the signs: a range of -20 to 45 degrees is
  // passed as -45 to 20. Negating without the swap would put lower above upper and free the axis.
  float lo = 0, hi = 0;
  // Bullet measures the twist the other way round from TwistAngle.
  MotionRange(s.angularXMotion, -s.highAngularXLimit.limit * kDegToRad,
              -s.lowAngularXLimit.limit * kDegToRad, lo, hi);
  constraint_->setLimit(3, lo, hi);
  // Bullet holds one bounce value per axis, so the low limit's value serves both ends.
  constraint_->setBounce(3, s.lowAngularXLimit.bounciness);
  // Swing limits are symmetric: 30 degrees allows about -0.52 to 0.52 radians.
  float y = std::fabs(s.angularYLimit.limit) * kDegToRad;
  MotionRange(s.angularYMotion, -y, y, lo, hi);
  constraint_->setLimit(4, lo, hi);
  constraint_->setBounce(4, s.angularYLimit.bounciness);
  float z = std::fabs(s.angularZLimit.limit) * kDegToRad;
  MotionRange(s.angularZMotion, -z, z, lo, hi);
  constraint_->setLimit(5, lo, hi);
  constraint_->setBounce(5, s.angularZLimit.bounciness);
}

Vector3 PhysicsJoint::LinearOffset() const {
  if (!body_) return Vector3(0);
  Vector3 anchorB = body_->position() + body_->rotation() * settings_.anchor;
  Vector3 anchorA = connected_ ? connected_->position() + connected_->rotation() * connectedAnchor_
                               : connectedAnchor_;
  Quaternion basisA = connected_ ? connected_->rotation() * connectedBasis_ : connectedBasis_;
  // Expressed in the connected side's joint axes, so each component can be compared directly with
  // that axis's limit or target.
  return glm::inverse(basisA) * (anchorB - anchorA);
}

float PhysicsJoint::TwistAngle() const {
  if (!body_) return 0;
  Quaternion basisA = connected_ ? connected_->rotation() * connectedBasis_ : connectedBasis_;
  Quaternion basisB = body_->rotation() * JointBasis();
  // Only the turn about the joint's x axis is reported, in degrees. Swing about the other two does
  // not show here.
  return TwistAboutX(glm::inverse(basisA) * basisB) / kDegToRad;
}

// Appends to the list without clearing it. Every row carries a world direction, the two lever
// arms, an error, spring and damper strengths, and the range of force it may use.
void PhysicsJoint::CollectDriveRows(std::vector<DriveRow>& rows) const {
  if (!body_) return;
  const JointSettings& s = settings_;
  const btRigidBody& a = connected_ ? *connected_->body_ : btTypedConstraint::getFixedBody();
  const btRigidBody& b = *body_->body_;
  Quaternion basisA = connected_ ? connected_->rotation() * connectedBasis_ : connectedBasis_;
  Vector3 anchorA = connected_ ? connected_->position() + connected_->rotation() * connectedAnchor_
                               : connectedAnchor_;
  Vector3 anchorB = body_->position() + body_->rotation() * s.anchor;
  Vector3 offset = glm::inverse(basisA) * (anchorB - anchorA);
  // Arms start at the centres of mass, because a force acting off that point also turns the body.
  Vector3 armA = anchorA - FromBt(a.getCenterOfMassPosition());
  Vector3 armB = anchorB - FromBt(b.getCenterOfMassPosition());
  constexpr float kNoLimit = std::numeric_limits<float>::infinity();

  const ConfigurableJointMotion motion[3] = {s.xMotion, s.yMotion, s.zMotion};
  const JointDrive* drive[3] = {&s.xDrive, &s.yDrive, &s.zDrive};
  for (int i = 0; i < 3; ++i) {
    // The rigid constraint already holds a locked axis, so a drive set on it is ignored.
    if (motion[i] == ConfigurableJointMotion::Locked) continue;
    Vector3 unit(0);
    unit[i] = 1;
    DriveRow row{false, basisA * unit, armA, armB};
    const JointDrive& d = *drive[i];
    // A damper alone is enough for a row: it resists motion without pulling towards the target
    // strongly or at all.
    if (d.positionSpring > 0 || d.positionDamper > 0) {
      DriveRow r = row;
      // Positive when the body is beyond the target: an offset of 0.5 with a target of 0.2 gives
      // 0.3.
      r.error = offset[i] - s.targetPosition[i];
      r.spring = d.positionSpring;
      r.damper = d.positionDamper;
      r.minForce = -std::fabs(d.maximumForce);
      r.maxForce = std::fabs(d.maximumForce);
      rows.push_back(r);
    }
    float limit = std::fabs(s.linearLimit.limit);
    // Inside the limit no row is made, so the spring acts only once the limit is passed. An axis
    // can yield this row as well as a drive row.
    if (motion[i] == ConfigurableJointMotion::Limited && s.linearLimitSpring.spring > 0 &&
        std::fabs(offset[i]) > limit) {
      // Past the soft limit a spring pulls back towards it, and only pulls.
      DriveRow r = row;
      bool above = offset[i] > limit;
      // With a limit of 0.1, an offset of 0.15 gives an error of 0.05 and only negative force;
      // -0.15 gives -0.05 and only positive force.
      r.error = above ? offset[i] - limit : offset[i] + limit;
      r.spring = s.linearLimitSpring.spring;
      r.damper = s.linearLimitSpring.damper;
      r.minForce = above ? -kNoLimit : 0;
      r.maxForce = above ? 0 : kNoLimit;
      rows.push_back(r);
    }
  }

  const JointDrive& ax = s.angularXDrive;
  if (s.angularXMotion != ConfigurableJointMotion::Locked &&
      (ax.positionSpring > 0 || ax.positionDamper > 0)) {
    Quaternion basisB = body_->rotation() * JointBasis();
    DriveRow r{true, basisA * Vector3(1, 0, 0), armA, armB};
    // Wrapping the difference makes the drive take the short way round: a twist of 170 degrees
    // with a target of -170 gives -20, not 340.
    r.error = WrapAngle(TwistAboutX(glm::inverse(basisA) * basisB) - TwistAboutX(s.targetRotation));
    r.spring = ax.positionSpring;
    r.damper = ax.positionDamper;
    r.minForce = -std::fabs(ax.maximumForce);
    r.maxForce = std::fabs(ax.maximumForce);
    rows.push_back(r);
  }
}

}  // namespace spokes
