/*
 * Drives a seated rider's animation from the motorbike on the root object. Awake finds the physics
 * and the rider and switches off the rider components that would compete; Update then passes on
 * speed and ground contact each frame.
 */
#include "riding/motorbike/MotorbikeRider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "riding/rider/CyclistAnimController.h"
#include "riding/rider/ProceduralIKHandler.h"
#include "riding/rider/RiderSeat.h"

namespace spokes {

void MotorbikeRider::Awake() {
  motorbike = transform()->root()->GetComponent<MotorbikePhysics>();
  auto* seat = GetComponent<RiderSeat>();
  // Looked up once and not tried again, so the seat must have its rider before this Awake runs.
  GameObject* rider = seat ? seat->seated.get() : nullptr;
  if (!motorbike || !rider) {
    Log::Error("MotorbikeRider on '{}': {}", gameObject()->name,
               !motorbike ? "no MotorbikePhysics on the root"
                          : "no seated rider (a RiderSeat before this)");
    return;
  }
  // Disabled before they start: they would follow the player's bicycle.
  if (auto* c = rider->GetComponent<CyclistAnimController>()) c->SetEnabled(false);
  if (auto* p = rider->GetComponent<ProceduralIKHandler>()) p->SetEnabled(false);
  anim = rider->GetComponent<Animator>();
}

void MotorbikeRider::Update() {
  // anim stays null when Awake gave up early or the rider has no Animator.
  if (!motorbike || !anim) return;
  anim->SetFloat("Speed", motorbike->forwardSpeed());
  anim->SetBool("isAirborne", !motorbike->grounded);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::MotorbikeRider);
