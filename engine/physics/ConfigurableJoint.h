#pragma once
// A joint from this object's Rigidbody to `connectedBody` (or to the world when none), anchored at
// the bodies' poses when it is first built. Every field can be changed at run time through its
// setter; SetAxis also makes the bodies' current relative rotation (as their transforms hold it,
// including a rotation just written) the joint's rest rotation, which is how a steered wheel keeps
// the angle it was turned to.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/JointTypes.h"
#include "engine/physics/PhysicsJoint.h"

namespace spokes {

class FieldVisitor;
class PhysicsSystem;
class Rigidbody;

void ReflectFields(FieldVisitor& v, SoftJointLimit& limit);
void ReflectFields(FieldVisitor& v, SoftJointLimitSpring& spring);
void ReflectFields(FieldVisitor& v, JointDrive& drive);

class ConfigurableJoint : public Component, public JointSettings {
  SPOKES_COMPONENT(ConfigurableJoint)

 public:
  Ref<Rigidbody> connectedBody;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  void SetConnectedBody(Rigidbody* body);  // re-anchors to the new partner
  void SetAnchor(const Vector3& a);
  void SetAxis(const Vector3& a);
  void SetSecondaryAxis(const Vector3& a);
  void SetXMotion(ConfigurableJointMotion m);
  void SetYMotion(ConfigurableJointMotion m);
  void SetZMotion(ConfigurableJointMotion m);
  void SetAngularXMotion(ConfigurableJointMotion m);
  void SetAngularYMotion(ConfigurableJointMotion m);
  void SetAngularZMotion(ConfigurableJointMotion m);
  void SetLinearLimit(const SoftJointLimit& l);
  void SetLinearLimitSpring(const SoftJointLimitSpring& s);
  void SetLowAngularXLimit(const SoftJointLimit& l);
  void SetHighAngularXLimit(const SoftJointLimit& l);
  void SetAngularYLimit(const SoftJointLimit& l);
  void SetAngularZLimit(const SoftJointLimit& l);
  void SetXDrive(const JointDrive& d);
  void SetYDrive(const JointDrive& d);
  void SetZDrive(const JointDrive& d);
  void SetAngularXDrive(const JointDrive& d);
  void SetTargetPosition(const Vector3& p);
  void SetTargetRotation(const Quaternion& q);
  void SetEnableCollision(bool enable);
  // Pushes fields written directly to the running joint.
  void ApplySettings();

  PhysicsJoint* joint() const { return joint_; }  // null until both bodies are live

 private:
  friend class PhysicsSystem;
  bool TryBuild();      // once this body (and the connected one, if any) are live
  void SetJointAxes();  // from the transforms' current rotations
  void Unbuild();

  PhysicsSystem* system_ = nullptr;
  PhysicsJoint* joint_ = nullptr;
  Rigidbody* builtConnected_ = nullptr;
};

}  // namespace spokes
