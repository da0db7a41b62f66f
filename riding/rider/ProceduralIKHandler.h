#pragma once
// ProceduralIKHandler: the rider's upper body lives on top of the canned animation. Every frame it
// moves and turns the hip, chest and head targets from the bicycle's state (pedalling bob and
// counter-rotation with the crank, a sideways shift over a leaning bicycle, lag behind bumps, a
// push from hard landings, crouch and extend around a bunny hop, a wandering gaze, a frozen body
// in the air) and sets how strongly the three constraints apply. It writes nothing back to the
// bicycle.
//
// Index: fields (tuning, look-ups, working state); Update runs the steps below in order.
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "riding/BicycleController.h"
#include "riding/rider/CyclistAnimController.h"
#include "riding/rider/ProceduralIKSettings.h"

namespace spokes {

class ProceduralIKHandler : public Behaviour {
  SPOKES_COMPONENT(ProceduralIKHandler)
 public:
  // ---- tuning (rider template) ----
  Vector2 chestIKRange{0, 0}, hipIKRange{0, 0}, headIKRange{0, 0};  // weight bounds (min, max)
  float hipVerticalOscillation = 0;  // rewritten every frame from its start value (slope)
  float hipHorizontalCounterRotation = 0, hipMovementAggression = 0;
  float chestVerticalOscillation = 0, chestHorizontalCounterRotation = 0,
        chestMovementAggression = 0;
  float centered = 0;  // sideways shift per unit of lean
  NoiseProperties noiseProperties;
  BodyDampingProperties bodyDampingProperties;

  // ---- found at start ----
  Ref<BicycleController> bicycleController;
  Ref<CyclistAnimController> cyclistAnimController;
  Ref<Transform> hipIKTarget, chestIKTarget, headIKTarget;
  Ref<TwoBoneIKConstraint> chestRange;
  Ref<MultiParentConstraint> hipRange;
  Ref<MultiAimConstraint> headRange;
  Vector3 hipOffset{0, 0, 0}, chestOffset{0, 0, 0}, headOffset{0, 0, 0};  // rest local positions
  float initialHipVerticalOscillation = 0;
  float initialChestRotationX = 0, initialHipRotationX = 0;  // rest world pitch of the targets

  // ---- working state ----
  float perlinNoise = 0, animatedNoise = 0, snapTime = 0, randomTime = 0;
  int returnToOrg = 0;
  float yCurrentPosChest = 0, yLastPosChest = 0, yDampChestCurrent = 0, yDampChest = 0;
  float yCurrentPosHip = 0, yLastPosHip = 0, yDampHipCurrent = 0, yDampHip = 0;
  Vector3 impactDirection{0, 0, 0}, velocity{0, 0, 0};
  float turnAngleX = 0, turnAngleZ = 0, distanceToAlignmentX = 0, distanceToAlignmentZ = 0;
  float xCycleAngle = 0;
  float cVOsc = 0, cHCOsc = 0, hVOsc = 0, hHCOsc = 0;
  float stuntModeBody = 0, stuntModeRotation = 0;
  Vector3 stuntModeHead{0, 0, 0};
  float bunnyHopCounterWeight = 0, delayBunnyHopCounterWeight = 0;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  struct Attitude {
    float pitch, heading, roll;
  };
  void SetWeights();                      // 1
  void UpdateNoise(float dt);             // 2
  void DampBody(float dt);                // 3
  void Align(const Attitude& a);          // 4
  void BlendAir(float dt);                // 5
  void PlaceChest(const Attitude& a);     // 6 to 8
  void PlaceHip(const Attitude& a);       // 9 to 11
  void PlaceHead(float dt);               // 12 and 13
  void FollowSlope(const Attitude& a);    // 14
  void UpdateHopCounterweight(float dt);  // 15
  bool ready_ = false;
};

}  // namespace spokes
