#pragma once
// MotorbikeRider: the rider on a MotorbikePhysics bicycle. Placed after the RiderSeat on the same
// object, it takes over the seated rider from the player's animation and posture components
// (which follow the player's bicycle) and feeds the rider's animator with this bicycle's speed
// and air state, so the rider pedals with speed; the lean comes from the bicycle's drawn lean.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "riding/motorbike/MotorbikePhysics.h"

namespace spokes {

class MotorbikeRider : public Behaviour {
  SPOKES_COMPONENT(MotorbikeRider)
 public:
  Ref<MotorbikePhysics> motorbike;  // found on the root at wake-up
  Ref<Animator> anim;               // the seated rider's

  void Awake() override;
  void Update() override;
};

}  // namespace spokes
