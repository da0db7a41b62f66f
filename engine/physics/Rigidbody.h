#pragma once
// A rigid body on a game object: the object's transform follows the body after every physics step,
// and moving the transform from code teleports the body (keeping its velocity).
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsBody.h"

namespace spokes {

class PhysicsSystem;

class Rigidbody : public Component {
  SPOKES_COMPONENT(Rigidbody)

 public:
  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& w);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  float mass() const { return settings_.mass; }
  void SetMass(float mass);
  float drag() const { return settings_.drag; }
  void SetDrag(float drag);
  float angularDrag() const { return settings_.angularDrag; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return settings_.useGravity; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return settings_.isKinematic; }
  void SetKinematic(bool kinematic);
  float maxAngularVelocity() const { return settings_.maxAngularVelocity; }
  void SetMaxAngularVelocity(float w);  // Mathf::kInfinity = unlimited
  int solverIterations() const { return settings_.solverIterations; }
  void SetSolverIterations(int n);

  // Centre of mass in the object's own axes; settable every step, the body does not move.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);

  Vector3 position() const;
  Quaternion rotation() const;
  void MovePosition(const Vector3& position);  // kinematic: travels there in the next step
  void MoveRotation(const Quaternion& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  PhysicsBody* body() const { return body_; }  // null while the component is not enabled

  // The transform's pose when the last physics step began and when it ended (the same after a
  // teleport). Frames drawn before the next step show the body between the two: DrawnPoses.
  Vector3 stepStartPosition() const { return stepStartPosition_; }
  Quaternion stepStartRotation() const { return stepStartRotation_; }
  Vector3 stepEndPosition() const { return writtenPosition_; }
  Quaternion stepEndRotation() const { return writtenRotation_; }

 private:
  friend class PhysicsSystem;
  void SyncFromTransform();  // a transform moved by code teleports the body
  void WriteToTransform();   // after the step the transform follows the body

  BodySettings settings_;
  bool comSet_ = false;
  Vector3 com_{0, 0, 0};
  PhysicsBody* body_ = nullptr;
  PhysicsSystem* system_ = nullptr;
  Vector3 writtenPosition_{0, 0, 0};  // the transform's pose as physics last left it
  Quaternion writtenRotation_{1, 0, 0, 0};
  Vector3 stepStartPosition_{0, 0, 0};  // the written pose before the last step
  Quaternion stepStartRotation_{1, 0, 0, 0};
};

}  // namespace spokes
