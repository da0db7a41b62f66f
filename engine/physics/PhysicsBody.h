#pragma once
// A rigid body in the physics world: its mass properties, its drag (applied as the game expects:
// each step v *= 1 / (1 + dt * drag)), its centre of mass (settable at run time without moving
// the body), forces and torques in four modes, and the pose of the object that owns it.
#include <limits>
#include <memory>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/physics/ForceMode.h"

class btRigidBody;
class btCompoundShape;
struct btBroadphaseProxy;

namespace spokes {

class PhysicsCollider;
class PhysicsJoint;
class PhysicsWorld;

struct BodySettings {
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  float maxAngularVelocity = 7;  // radians per second; infinity = unlimited
  int solverIterations = 10;     // the world solves with the highest count of any body
};

class PhysicsBody {
 public:
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  void* user() const { return user_; }  // the component that owns it

  // Pose of the owning object's origin (not of the centre of mass).
  Vector3 position() const;
  Quaternion rotation() const;
  // Puts the body somewhere else at once; its velocities are kept.
  void Teleport(const Vector3& position, const Quaternion& rotation);
  // Kinematic bodies travel to the target during the next step, pushing what is in the way;
  // dynamic bodies are teleported.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& w);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  float mass() const { return settings_.mass; }
  void SetMass(float mass);
  float drag() const { return settings_.drag; }
  void SetDrag(float drag) { settings_.drag = drag; }
  float angularDrag() const { return settings_.angularDrag; }
  void SetAngularDrag(float drag) { settings_.angularDrag = drag; }
  bool useGravity() const { return settings_.useGravity; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return settings_.isKinematic; }
  void SetKinematic(bool kinematic);
  float maxAngularVelocity() const { return settings_.maxAngularVelocity; }
  void SetMaxAngularVelocity(float w) { settings_.maxAngularVelocity = w; }
  int solverIterations() const { return settings_.solverIterations; }
  void SetSolverIterations(int n) { settings_.solverIterations = n; }

  // Centre of mass in the object's own axes. Until set, it is the volume centre of the solid
  // colliders. Setting it keeps the object's pose and the velocity of every point of the body.
  Vector3 centerOfMass() const { return com_; }
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  Vector3 inertiaTensor() const { return inertia_; }  // diagonal, object axes

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  const std::vector<PhysicsJoint*>& joints() const { return joints_; }
  // Velocity at the start of the last step: the speed of an impact that step reported.
  Vector3 velocityBeforeStep() const { return velocityBeforeStep_; }

 private:
  friend class PhysicsWorld;
  friend class PhysicsCollider;
  friend class PhysicsJoint;
  friend class RaycastVehicle;
  friend class SteppingWorld;
  friend struct PairFilter;
  PhysicsBody(PhysicsWorld& world, const BodySettings& settings, const Vector3& position,
              const Quaternion& rotation, void* user);

  void AddChild(PhysicsCollider* collider);  // solid shape joins the compound
  void RemoveChild(PhysicsCollider* collider);
  void UpdateChild(PhysicsCollider* collider);  // its pose or shape changed
  void AddFollower(PhysicsCollider* collider) { followers_.push_back(collider); }
  void RemoveFollower(PhysicsCollider* collider);
  // The broadphase handles of the body and of every collider that follows it.
  std::vector<btBroadphaseProxy*> Proxies() const;
  // Keeps the object's pose and the motion of every point of the body.
  void RebuildMassProperties(const Vector3* explicitCom = nullptr);
  void ApplyMassProperties();
  void PlaceFollowers();  // own-object colliders move with the body
  void ApplyDrag(float dt);
  void ClampAngularVelocity();
  void AddToWorld();
  void RemoveFromWorld();
  void SetComTransform(const Vector3& position, const Quaternion& rotation);

  PhysicsWorld& world_;
  BodySettings settings_;
  void* user_;
  Vector3 com_{0, 0, 0};
  bool comExplicit_ = false;
  Vector3 inertia_{1, 1, 1};
  Vector3 velocityBeforeStep_{0, 0, 0};
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<PhysicsCollider*> children_;  // in compound child order
  std::vector<PhysicsCollider*> followers_;
  std::vector<PhysicsJoint*> joints_;  // joints this body takes part in
};

}  // namespace spokes
