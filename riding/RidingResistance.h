#pragma once
// RidingResistance: what slows a bicycle that is not pedalled. Tyres lose a small, nearly
// constant force to rolling (coefficient times the weight, along the frame's forward axis, only
// with the wheels on the ground), and the air pushes back with the square of the speed. Both act
// on the frame before each physics step. Rolling resistance never pushes a bicycle backward: in
// one step it takes at most the forward speed there is, so a standing bicycle stays put.
// Tyres on the ground also resist being turned or tipped about anything but their axle (scrub
// at the contact patch), which damps weaving at speed; their spin about the axle is left free.
// The frame's own linear drag is left to the track (mud sets it), apart from this.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "riding/BicycleController.h"

namespace spokes {

class RidingResistance : public Behaviour {
  SPOKES_COMPONENT(RidingResistance)

 public:
  float rollingResistance = 0.008f;  // rolling force over weight (tarmac about 0.005, dirt 0.02)
  float dragArea = 0.04f;            // drag coefficient times frontal area, square metres
  float airDensity = 1.2f;           // kilograms per cubic metre
  float tyreScrub = 0.3f;            // torque per rad/s of a wheel turning off its axle, N m s

  void Start() override;
  void FixedUpdate() override;
  void Fields(FieldVisitor& v) override;

  // The two forces for a bicycle of `mass` moving at `velocity` with forward axis `forward`,
  // for one step of `dt`; `onGround` switches rolling on.
  static Vector3 RollingForce(float coefficient, float mass, const Vector3& velocity,
                              const Vector3& forward, bool onGround, float dt);
  static Vector3 AirForce(float density, float area, const Vector3& velocity);
  static Vector3 ScrubTorque(float scrub, const Vector3& angularVelocity, const Vector3& axle);

 private:
  Ref<BicycleController> bicycle_;
  Ref<Rigidbody> frame_;
  float mass_ = 0;  // of every body of the bicycle
};

}  // namespace spokes
