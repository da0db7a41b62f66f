#pragma once
// A configurable joint between a body and a connected body (or the world), built on Bullet's
// 6-DoF constraint for the locked and limited axes. Position drives and the soft linear limit are
// implicit springs solved as soft rows alongside the contacts (DriveConstraint), so a stiff
// spring stays stable at 50 steps a second and holds its load exactly, instead of being
// silently weakened the way Bullet's own spring is.
#include <vector>

#include "engine/physics/JointTypes.h"

class btGeneric6DofSpring2Constraint;

namespace spokes {

class DriveConstraint;
class PhysicsBody;
class PhysicsWorld;

// One spring of a joint for the current step: along (or about) a world axis, with the signed
// displacement of this body from the spring's rest point and the force bounds it may use.
struct DriveRow {
  bool angular = false;
  Vector3 axis{1, 0, 0};
  Vector3 armA{0, 0, 0}, armB{0, 0, 0};  // centre of mass to anchor, connected body and this one
  float error = 0;
  float spring = 0, damper = 0;
  float minForce = 0, maxForce = 0;
};

class PhysicsJoint {
 public:
  ~PhysicsJoint();
  PhysicsJoint(const PhysicsJoint&) = delete;
  PhysicsJoint& operator=(const PhysicsJoint&) = delete;

  void* user() const { return user_; }
  PhysicsBody* body() const { return body_; }                // null once that body is gone
  PhysicsBody* connectedBody() const { return connected_; }  // null = jointed to the world
  const JointSettings& settings() const { return settings_; }

  // Applies changed motions, limits, drives and targets; the anchoring is kept.
  void Apply(const JointSettings& settings);
  // Takes the new axes and makes the bodies' current relative rotation the joint's rest
  // rotation; the anchor points stay where they were set.
  void SetAxis(const Vector3& axis);
  void SetAxes(const Vector3& axis, const Vector3& secondaryAxis);
  // The same with the bodies' rotations given, for poses written this step that the bodies take
  // only at the next one.
  void SetAxes(const Vector3& axis, const Vector3& secondaryAxis, const Quaternion& bodyRotation,
               const Quaternion& connectedRotation);
  // Anchors the joint afresh to the bodies' current relative pose (position and rotation).
  void Reanchor();

  // Offset of this body's anchor from the connected anchor, in joint axes.
  Vector3 LinearOffset() const;
  // Twist of this body about the joint x axis relative to the connected body, in degrees.
  float TwistAngle() const;

 private:
  friend class PhysicsWorld;
  friend class PhysicsBody;
  friend class DriveConstraint;
  PhysicsJoint(PhysicsWorld& world, PhysicsBody& body, PhysicsBody* connected,
               const JointSettings& settings, void* user);

  void Build();
  void Unbuild();
  void Detach();        // one of the bodies is going away
  void UpdateFrames();  // after a centre-of-mass change or a re-anchoring
  void ApplyLimits();
  void CollectDriveRows(std::vector<DriveRow>& rows) const;
  Quaternion JointBasis() const;  // joint axes in this body's object axes

  PhysicsWorld& world_;
  PhysicsBody* body_;
  PhysicsBody* connected_;
  JointSettings settings_;
  void* user_;
  // Connected anchor frame in the connected object's axes (world axes without a body).
  Vector3 connectedAnchor_{0, 0, 0};
  Quaternion connectedBasis_{1, 0, 0, 0};
  btGeneric6DofSpring2Constraint* constraint_ = nullptr;
  DriveConstraint* drives_ = nullptr;
};

}  // namespace spokes
