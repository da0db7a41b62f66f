#pragma once
// Ray-cast wheels on one rigid body (Bullet's btRaycastVehicle): each wheel is a ray down from
// its suspension mount that finds the ground, a spring and damper that hold the body up, and a
// tyre that pushes forward (drive), holds back (brake) and grips sideways, each impulse capped by
// the wheel's load times its grip. The world updates every vehicle once per step, after the
// bodies have moved. Wheel rays look past the vehicle's own body and past trigger volumes.
#include <memory>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

class PhysicsBody;
class PhysicsCollider;
class PhysicsWorld;

struct VehicleWheelSettings {
  Vector3 connection{0, 0, 0};  // suspension mount, in the body object's own axes
  float radius = 0.34f;
  float restLength = 0.2f;          // suspension length with no load
  float maxTravel = 0.2f;           // how far the suspension may compress from rest, metres
  float stiffness = 40;             // spring force per metre of compression and kilogram of body
  float dampingCompression = 4;     // per kilogram of body, while compressing
  float dampingRelaxation = 5;      // per kilogram of body, while extending
  float frictionSlip = 1.5f;        // grip: tyre impulses are capped at load x this
  float rollInfluence = 0;          // 0: side grip acts at the centre of mass (no roll torque)
  float maxSuspensionForce = 1e5f;  // newtons
  bool front = false;               // steered
};

struct VehicleWheelState {
  bool inContact = false;
  Vector3 contactPoint{0, 0, 0};
  Vector3 contactNormal{0, 1, 0};
  Vector3 center{0, 0, 0};  // world position of the wheel's centre
  float suspensionLength = 0;
  float rotation = 0;                 // how far the wheel has rolled, degrees
  float steering = 0;                 // degrees, positive to the right
  float load = 0;                     // newtons on the suspension
  PhysicsCollider* ground = nullptr;  // what the ray touched, when in contact
};

class RaycastVehicle {
 public:
  ~RaycastVehicle();
  RaycastVehicle(const RaycastVehicle&) = delete;
  RaycastVehicle& operator=(const RaycastVehicle&) = delete;

  PhysicsBody& body() const { return body_; }

  // Returns the new wheel's index. Mounts are in the body object's axes, x right, y up, z forward.
  int AddWheel(const VehicleWheelSettings& settings);
  int wheelCount() const;
  const VehicleWheelSettings& wheelSettings(int wheel) const;
  VehicleWheelState wheel(int wheel) const;
  bool anyWheelInContact() const;

  void SetEngineForce(int wheel, float newtons);  // along the tyre, negative drives backward
  void SetBrake(int wheel, float newtons);        // holds the wheel back; no effect while driven
  void SetSteering(int wheel, float degrees);     // positive turns to the right
  void SetFrictionSlip(int wheel, float grip);

  // Speed along the body's forward axis, metres per second (negative when rolling backward).
  float forwardSpeed() const;
  // After the body has been put somewhere else: the suspension starts from rest, wheels unspun.
  void ResetSuspension();

  struct Impl;

 private:
  friend class PhysicsWorld;
  RaycastVehicle(PhysicsWorld& world, PhysicsBody& body);
  void AddToWorld();
  void RemoveFromWorld();

  PhysicsWorld& world_;
  PhysicsBody& body_;
  std::vector<VehicleWheelSettings> settings_;
  std::vector<float> brakes_;  // newtons, turned into an impulse per step
  std::unique_ptr<Impl> impl_;
};

}  // namespace spokes
