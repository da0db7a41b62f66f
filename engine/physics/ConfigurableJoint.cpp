/*
 * Owns the link between a component's joint settings and the running physics joint. TryBuild
 * creates the joint once this object's body and the connected one, if named, are live; until then
 * the setters only store values, which the build then reads. Afterwards most setters push the
 * whole settings object through ApplySettings, axis changes go through SetJointAxes with fresh
 * rotations, and a new partner means a rebuild.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(ConfigurableJoint);

void ReflectFields(FieldVisitor& v, SoftJointLimit& limit) {
  v.Field("limit", limit.limit);
  v.Field("bounciness", limit.bounciness);
  v.Field("contactDistance", limit.contactDistance);
}
void ReflectFields(FieldVisitor& v, SoftJointLimitSpring& spring) {
  v.Field("spring", spring.spring);
  v.Field("damper", spring.damper);
}
void ReflectFields(FieldVisitor& v, JointDrive& drive) {
  v.Field("positionSpring", drive.positionSpring);
  v.Field("positionDamper", drive.positionDamper);
  v.Field("maximumForce", drive.maximumForce);
}

void ConfigurableJoint::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("connectedBody", connectedBody);
  v.Field("anchor", anchor);
  v.Field("axis", axis);
  v.Field("secondaryAxis", secondaryAxis);
  v.Field("xMotion", xMotion);
  v.Field("yMotion", yMotion);
  v.Field("zMotion", zMotion);
  v.Field("angularXMotion", angularXMotion);
  v.Field("angularYMotion", angularYMotion);
  v.Field("angularZMotion", angularZMotion);
  v.Field("linearLimit", linearLimit);
  v.Field("linearLimitSpring", linearLimitSpring);
  v.Field("lowAngularXLimit", lowAngularXLimit);
  v.Field("highAngularXLimit", highAngularXLimit);
  v.Field("angularYLimit", angularYLimit);
  v.Field("angularZLimit", angularZLimit);
  v.Field("xDrive", xDrive);
  v.Field("yDrive", yDrive);
  v.Field("zDrive", zDrive);
  v.Field("angularXDrive", angularXDrive);
  v.Field("targetPosition", targetPosition);
  v.Field("targetRotation", targetRotation);
  v.Field("enableCollision", enableCollision);
}

// The first build attempt may fail because a body is not live yet. That is no error: the component
// stays registered with joint_ null, and TryBuild can be called again.
void ConfigurableJoint::OnEnable() {
  system_ = PhysicsSystem::Require(*this);
  if (!system_) return;
  system_->Add(*this);
  TryBuild();
}

void ConfigurableJoint::OnDisable() {
  if (!system_) return;
  // Unbuild needs system_ to destroy the joint, so it runs before the pointer is cleared.
  Unbuild();
  system_->Remove(*this);
  system_ = nullptr;
}

bool ConfigurableJoint::TryBuild() {
  // Calling this again is harmless: an existing joint is kept and reported as built, while a
  // disabled component reports false.
  if (joint_ || !system_) return joint_ != nullptr;
  Rigidbody* own = GetComponent<Rigidbody>();
  Rigidbody* other = connectedBody.get();
  // A connected body that is named but not live postpones the build. Going on would pass null for
  // it, which ties the joint to the world instead.
  if (!own || !own->body() || (other && !other->body())) return false;
  joint_ = system_->world().CreateJoint(*own->body(), other ? other->body() : nullptr, *this, this);
  // Kept apart from connectedBody, which is public and may be reassigned while the joint still
  // holds the old partner.
  builtConnected_ = other;
  return joint_ != nullptr;
}

void ConfigurableJoint::Unbuild() {
  if (joint_ && system_) system_->world().DestroyJoint(joint_);
  joint_ = nullptr;
  builtConnected_ = nullptr;
}

// Safe to call before the joint exists, since TryBuild passes this same object as the settings.
void ConfigurableJoint::ApplySettings() {
  if (joint_) joint_->Apply(*this);
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody = body;
  // TryBuild returns early while a joint exists, so the old one has to go first. If the new
  // partner is not live yet, the component is left without a joint until a later build succeeds.
  Unbuild();
  TryBuild();
}

void ConfigurableJoint::SetAnchor(const Vector3& a) {
  anchor = a;
  ApplySettings();  // a new anchor re-anchors the joint where the bodies are now
}

void ConfigurableJoint::SetAxis(const Vector3& a) {
  axis = a;
  SetJointAxes();
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& a) {
  secondaryAxis = a;
  SetJointAxes();
}

void ConfigurableJoint::SetJointAxes() {
  // Without a joint the axes simply wait in their fields for the build.
  if (!joint_) return;
  // A rotation written to a transform this step reaches the body only at the next physics sync;
  // the rest rotation comes from the poses as the code left them.
  const Quaternion own = transform()->rotation();
  // A joint to the world has no partner transform, so the identity rotation stands in for it. The
  // partner is the one the joint was built with, not whatever connectedBody names now.
  const Quaternion other =
      builtConnected_ ? builtConnected_->transform()->rotation() : Quaternion(1, 0, 0, 0);
  joint_->SetAxes(axis, secondaryAxis, own, other);
}

// Each generated setter stores one field and then applies all settings, so fields written directly
// beforehand are pushed along with it. Setters that need a rebuild or the current rotations are
// written out above instead.
#define SPOKES_JOINT_SETTER(Name, field, Type) \
  void ConfigurableJoint::Name(Type value) {   \
    field = value;                             \
    ApplySettings();                           \
  }
SPOKES_JOINT_SETTER(SetXMotion, xMotion, ConfigurableJointMotion)
SPOKES_JOINT_SETTER(SetYMotion, yMotion, ConfigurableJointMotion)
SPOKES_JOINT_SETTER(SetZMotion, zMotion, ConfigurableJointMotion)
SPOKES_JOINT_SETTER(SetAngularXMotion, angularXMotion, ConfigurableJointMotion)
SPOKES_JOINT_SETTER(SetAngularYMotion, angularYMotion, ConfigurableJointMotion)
SPOKES_JOINT_SETTER(SetAngularZMotion, angularZMotion, ConfigurableJointMotion)
SPOKES_JOINT_SETTER(SetLinearLimit, linearLimit, const SoftJointLimit&)
SPOKES_JOINT_SETTER(SetLinearLimitSpring, linearLimitSpring, const SoftJointLimitSpring&)
SPOKES_JOINT_SETTER(SetLowAngularXLimit, lowAngularXLimit, const SoftJointLimit&)
SPOKES_JOINT_SETTER(SetHighAngularXLimit, highAngularXLimit, const SoftJointLimit&)
SPOKES_JOINT_SETTER(SetAngularYLimit, angularYLimit, const SoftJointLimit&)
SPOKES_JOINT_SETTER(SetAngularZLimit, angularZLimit, const SoftJointLimit&)
SPOKES_JOINT_SETTER(SetXDrive, xDrive, const JointDrive&)
SPOKES_JOINT_SETTER(SetYDrive, yDrive, const JointDrive&)
SPOKES_JOINT_SETTER(SetZDrive, zDrive, const JointDrive&)
SPOKES_JOINT_SETTER(SetAngularXDrive, angularXDrive, const JointDrive&)
SPOKES_JOINT_SETTER(SetTargetPosition, targetPosition, const Vector3&)
SPOKES_JOINT_SETTER(SetTargetRotation, targetRotation, const Quaternion&)
SPOKES_JOINT_SETTER(SetEnableCollision, enableCollision, bool)
#undef SPOKES_JOINT_SETTER

}  // namespace spokes
