#pragma once
// CyclistAnimController: on the rider of a player bicycle. Every frame it feeds the rider's
// animator with the bicycle's forward speed and air state, and blends the left foot between its
// pedal and the ground when the rider sets off from standstill, stops, or starts and stops
// reversing. It holds the rider's body constraints, which ProceduralIKHandler drives.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "riding/BicycleController.h"

namespace spokes {

class CyclistAnimController : public Behaviour {
  SPOKES_COMPONENT(CyclistAnimController)
 public:
  Ref<BicycleController> bicycleController;  // found at start
  Ref<Rigidbody> bicycleControllerRb;
  Ref<Animator> anim;
  std::string clipInfoCurrent, clipInfoLast;
  float speed = 0;  // along the bicycle's forward axis; negative rolling backward
  bool isAirborne = false;
  Ref<MultiParentConstraint> hipIK;
  Ref<TwoBoneIKConstraint> chestIK;
  Ref<TwoBoneIKConstraint> leftFootIK;      // left foot on its pedal
  Ref<TwoBoneIKConstraint> leftFootIdleIK;  // left foot on the ground
  Ref<MultiAimConstraint> headIK;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // Foot from ground to pedal (offset 0) or back (1), over 1 s of fixed steps, one per frame.
  Routine LeftFootIK(float offset);
  // The ground placement fades in (offset 0) or out (1) the same way.
  Routine LeftFootIdleIK(float offset);

 private:
  bool ready_ = false;
  bool reportedNoClip_ = false;
};

}  // namespace spokes
