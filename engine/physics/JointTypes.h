#pragma once
// Settings of a configurable joint between two bodies: per-axis motion (locked, limited, free),
// limits, the soft spring of the linear limit, and position drives.
#include <limits>

#include "engine/math/MathTypes.h"

namespace spokes {

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

struct SoftJointLimit {
  float limit = 0;            // metres for linear limits, degrees for angular ones
  float bounciness = 0;       // 0..1, bounce when the limit is hit
  float contactDistance = 0;  // kept for scene files; the solver needs no look-ahead
};

// With spring > 0 the linear limit is soft: beyond it, a spring pulls the body back.
struct SoftJointLimitSpring {
  float spring = 0;
  float damper = 0;
};

// Drives the joint towards its target position or rotation like a spring and damper.
struct JointDrive {
  float positionSpring = 0;
  float positionDamper = 0;
  float maximumForce = std::numeric_limits<float>::infinity();
};

struct JointSettings {
  Vector3 anchor{0, 0, 0};         // in the jointed body's own axes
  Vector3 axis{1, 0, 0};           // joint x axis, in the jointed body's own axes
  Vector3 secondaryAxis{0, 1, 0};  // joint y axis (made perpendicular to axis)
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  SoftJointLimit linearLimit;  // the same +/- limit on every limited linear axis
  SoftJointLimitSpring linearLimitSpring;
  SoftJointLimit lowAngularXLimit;   // degrees
  SoftJointLimit highAngularXLimit;  // degrees
  SoftJointLimit angularYLimit;      // +/- degrees
  SoftJointLimit angularZLimit;      // +/- degrees
  JointDrive xDrive, yDrive, zDrive, angularXDrive;
  Vector3 targetPosition{0, 0, 0};        // in joint axes
  Quaternion targetRotation{1, 0, 0, 0};  // its twist about the joint x axis is the target
  bool enableCollision = false;           // let the two bodies collide with each other
};

}  // namespace spokes
