/*
 * Slows a bicycle by adding forces before each physics step. Start caches the controller, the
 * frame body and the total mass; FixedUpdate then puts rolling and air force on the frame and
 * scrub torque on the wheels. The formulas are static and depend on their arguments alone. Without
 * a controller the bicycle counts as on the ground, and its wheels get no scrub.
 */
#include "riding/RidingResistance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace spokes {
namespace {
constexpr float kGravity = 9.81f;
}

void RidingResistance::Start() {
  bicycle_ = GetComponent<BicycleController>();
  frame_ = GetComponent<Rigidbody>();
  if (!frame_) {
    Log::Error("RidingResistance on '{}' needs a Rigidbody on the frame; nothing slows it",
               gameObject()->name);
    SetEnabled(false);
    return;
  }
  // Summed once, so a mass changed after Start does not reach the rolling force.
  mass_ = 0;
  for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true))
    mass_ += body->mass();
}

void RidingResistance::FixedUpdate() {
  // A kinematic body does not respond to forces.
  if (!frame_ || frame_->isKinematic()) return;
  const Vector3 velocity = frame_->velocity();
  const bool onGround = !bicycle_ || !bicycle_->isAirborne;
  const Vector3 forward = frame_->transform()->forward();
  frame_->AddForce(
      RollingForce(rollingResistance, mass_, velocity, forward, onGround, Time::fixedDeltaTime()) +
      AirForce(airDensity, dragArea, velocity));
  if (!bicycle_ || !onGround) return;
  for (Rigidbody* wheel : {bicycle_->fWheelRb.get(), bicycle_->rWheelRb.get()})
    if (wheel)
      wheel->AddTorque(
          ScrubTorque(tyreScrub, wheel->angularVelocity(), wheel->transform()->right()));
}

Vector3 RidingResistance::ScrubTorque(float scrub, const Vector3& angularVelocity,
                                      const Vector3& axle) {
  // Removes the spin about the axle, which must be a unit vector. With axle (1, 0, 0), scrub 0.3
  // and angular velocity (30, 2, 0), only the 2 remains and the torque is (0, -0.6, 0).
  const Vector3 offAxle = angularVelocity - axle * glm::dot(angularVelocity, axle);
  return offAxle * -std::max(scrub, 0.0f);
}

Vector3 RidingResistance::RollingForce(float coefficient, float mass, const Vector3& velocity,
                                       const Vector3& forward, bool onGround, float dt) {
  // Also keeps a zero dt out of the division below.
  if (!onGround || !(dt > 0)) return Vector3(0);
  const float along = glm::dot(velocity, forward);
  const float most = mass * std::fabs(along) / dt;  // the force that would just stop it
  // For 90 kg and 0.008 rolling asks for about 7.1 N, but at 0.001 m/s with dt 0.02 the cap is 4.5
  // N, so the cap wins.
  const float force = std::min(std::max(coefficient, 0.0f) * mass * kGravity, most);
  return forward * (along > 0 ? -force : force);
}

Vector3 RidingResistance::AirForce(float density, float area, const Vector3& velocity) {
  // Velocity times its own length gives the square of the speed without normalising, so zero
  // velocity is no special case. The default values give 2.4 N at 10 m/s and 9.6 N at 20.
  return velocity *
         (-0.5f * std::max(density, 0.0f) * std::max(area, 0.0f) * glm::length(velocity));
}

void RidingResistance::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("rollingResistance", rollingResistance);
  v.Field("dragArea", dragArea);
  v.Field("airDensity", airDensity);
  v.Field("tyreScrub", tyreScrub);
}

SPOKES_REGISTER_COMPONENT(RidingResistance);

}  // namespace spokes
