#pragma once
// M_VehicleController: the rider's side of a kit vehicle on MotorbikePhysics. It passes steering
// and throttle from the keys and from three hooks meant for on-screen buttons, gives the body a
// small breathing bob, plays a collision effect where the vehicle hits anything but ground, and
// spins the vehicle out when it hits a hurdle above 50 km/h (MotorbikePhysics' currentSpeed).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "riding/motorbike/MotorbikePhysics.h"

namespace spokes {

class M_VehicleController : public Behaviour {
  SPOKES_COMPONENT(M_VehicleController)

 public:
  static constexpr float kSpinSpeed = 50;  // km/h; a hurdle hit faster than this spins out

  Ref<MotorbikePhysics> vehicleControl;  // found at start
  Ref<Transform> m_Transform, body;      // own transform and its first child, found at start
  Ref<ParticleSystem> psCollision, coinParticle;
  Ref<Transform> hitMovePos;  // a child: where a spin-out slides to

  float currentSteerInputUser = 0.5f;  // steering of one key or button
  float steerInputUser = 0;
  float steerInputAI = 0;           // assistance added to the player's steering
  bool isInCollisionState = false;  // spinning out: throttle is held at 0

  std::string Road = "Road", Grass = "Grass", Sand = "Sand", Snow = "Snow";
  std::string LeftHurdle = "LeftHurdle", RightHurdle = "RightHurdle";

  M_VehicleController();

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(Collision& collision) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;

  // The three button hooks.
  void CarSteer(float amount);
  void CarAccelForward(float amount);
  void CarAccelBack(float amount);

  // Slides toward a point 10 ahead and 10 to the side away from the hurdle while the body turns
  // once round (clockwise seen from above when Right).
  Routine Spin(bool Right);
  // 12 steps of 0.04 s: the body's height scale rises 0.015 and comes back, then again.
  Routine BodyAnim();

 private:
  bool IsGround(const std::string& tag) const;

  WaitForSeconds wait;
  WaitForSeconds waitSpin;
};

}  // namespace spokes
