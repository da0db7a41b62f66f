/*
 * Each frame reads the bicycle's state and writes local positions and world rotations to the
 * rider's IK targets, plus the constraint weights. Positions are built from the rest offsets taken
 * in Start, not from the previous position, so displacements do not pile up. The order in Update
 * matters: noise, damping, alignment and air blend fill fields that the three placing steps then
 * read. FollowSlope and UpdateHopCounterweight run last, so what they compute shows in the next
 * frame's pose.
 */
#include "riding/rider/ProceduralIKHandler.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/math/Noise.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"

namespace spokes {

namespace {
float SinDeg(float degrees) {
  return std::sin(degrees * Mathf::kDeg2Rad);
}
float TanDeg(float degrees) {
  return std::tan(degrees * Mathf::kDeg2Rad);
}
// Maps an angle between 0 and 360 onto -180 to 180: 350 becomes -10, while 180 stays 180.
float Signed(float degrees) {
  return degrees > 180 ? degrees - 360 : degrees;
}
}  // namespace

void ProceduralIKHandler::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("chestIKRange", chestIKRange);
  v.Field("hipIKRange", hipIKRange);
  v.Field("headIKRange", headIKRange);
  v.Field("hipVerticalOscillation", hipVerticalOscillation);
  v.Field("hipHorizontalCounterRotation", hipHorizontalCounterRotation);
  v.Field("hipMovementAggression", hipMovementAggression);
  v.Field("chestVerticalOscillation", chestVerticalOscillation);
  v.Field("chestHorizontalCounterRotation", chestHorizontalCounterRotation);
  v.Field("chestMovementAggression", chestMovementAggression);
  v.Field("centered", centered);
  v.Field("noiseProperties", noiseProperties);
  v.Field("bodyDampingProperties", bodyDampingProperties);
}

void ProceduralIKHandler::Start() {
  bicycleController = transform()->root()->GetComponent<BicycleController>();
  cyclistAnimController = GetComponent<CyclistAnimController>();
  CyclistAnimController* anim = cyclistAnimController.get();
  if (anim) {
    hipRange = anim->hipIK;
    chestRange = anim->chestIK;
    headRange = anim->headIK;
  }
  // The targets are borrowed from the constraints, so moving them moves what the constraints pull
  // toward. A source list can be empty, hence the check before front(); a target left null is
  // reported below.
  if (hipRange && !hipRange->sources.empty()) hipIKTarget = hipRange->sources.front().object;
  if (chestRange) chestIKTarget = chestRange->target;
  if (headRange && !headRange->sources.empty()) headIKTarget = headRange->sources.front().object;
  const bool needsGear = bodyDampingProperties.useBodyDamping;
  // Order matters here: the tests that look inside the bicycle come after the one that proves it
  // exists. The rear gear is demanded only with body damping on, since DampBody is its only
  // reader.
  const char* missing =
      !bicycleController ? "bicycleController (no BicycleController on the root of this hierarchy)"
      : !bicycleController->GetComponent<Rigidbody>()
          ? "bicycleController (the bicycle has no Rigidbody)"
      : !bicycleController->cycleGeometry.lowerFork ? "bicycleController (cycleGeometry.lowerFork)"
      : needsGear && !bicycleController->cycleGeometry.rGear
          ? "bicycleController (cycleGeometry.rGear, needed by body damping)"
      : !anim          ? "cyclistAnimController (no CyclistAnimController on this object)"
      : !hipRange      ? "hipRange (cyclistAnimController.hipIK)"
      : !chestRange    ? "chestRange (cyclistAnimController.chestIK)"
      : !headRange     ? "headRange (cyclistAnimController.headIK)"
      : !hipIKTarget   ? "hipIKTarget (the first source of hipIK)"
      : !chestIKTarget ? "chestIKTarget (the target of chestIK)"
      : !headIKTarget  ? "headIKTarget (the first source of headIK)"
                       : nullptr;
  if (missing) {
    Log::Error(
        "ProceduralIKHandler on '{}': field '{}' is missing; the rider's posture stays still",
        gameObject()->name, missing);
    SetEnabled(false);
    return;
  }
  // The rest pose must be read before the first Update moves the targets, and the hip oscillation
  // copied before FollowSlope overwrites it.
  hipOffset = hipIKTarget->localPosition();
  chestOffset = chestIKTarget->localPosition();
  headOffset = headIKTarget->localPosition();
  initialHipVerticalOscillation = hipVerticalOscillation;
  initialChestRotationX = chestIKTarget->eulerAngles().x;
  initialHipRotationX = hipIKTarget->eulerAngles().x;
  ready_ = true;
}

void ProceduralIKHandler::Update() {
  if (!ready_ || !bicycleController || !hipIKTarget || !chestIKTarget || !headIKTarget) return;
  const float dt = Time::deltaTime();
  const Vector3 e = bicycleController->transform()->eulerAngles();
  const Attitude a{e.x, e.y, e.z};
  SetWeights();
  if (noiseProperties.useNoise) UpdateNoise(dt);
  if (bodyDampingProperties.useBodyDamping) DampBody(dt);
  Align(a);
  BlendAir(dt);
  PlaceChest(a);
  PlaceHip(a);
  PlaceHead(dt);
  FollowSlope(a);
  UpdateHopCounterweight(dt);
}

// The ranges act as bounds, not as scales. With headIKRange (0, 0.8), a speed of 6 gives a head
// weight of 0.8 and rolling backward at -2 gives 0.
void ProceduralIKHandler::SetWeights() {
  const float pick = bicycleController->pickUpSpeed;
  if (chestRange) chestRange->SetWeight(Mathf::Clamp(pick, chestIKRange.x, chestIKRange.y));
  if (hipRange) hipRange->SetWeight(Mathf::Clamp(pick, hipIKRange.x, hipIKRange.y));
  if (headRange && cyclistAnimController)
    headRange->SetWeight(Mathf::Clamp(cyclistAnimController->speed, headIKRange.x, headIKRange.y));
}

// The visible noise chases a held goal, and the goal is replaced each time snapTime passes
// randomTime. Goals alternate: odd counts of returnToOrg send the noise back to 0, even ones pick
// a new offset, so the gaze keeps returning to the middle.
void ProceduralIKHandler::UpdateNoise(float dt) {
  animatedNoise = Mathf::Lerp(animatedNoise, perlinNoise, dt * 5);
  snapTime += dt;
  if (snapTime <= randomTime) return;
  const float range = noiseProperties.noiseRange;
  // speedScale divides here, so it must be above 0 when noise is on. A value of 2 holds each goal
  // for 0.5 to 1.1 s.
  randomTime = Random::Range(1 / noiseProperties.speedScale, 1.1f);
  returnToOrg += 1;
  if (returnToOrg % 2 == 0)
    perlinNoise = range * PerlinNoise(10 * static_cast<float>(Time::time()), 0) - 0.5f * range;
  else
    perlinNoise = 0;
  snapTime = 0;
}

// Measures how far the fork and rear gear moved vertically since the last frame and keeps a
// smoothed, limited lag for chest and hip. While this has never run, the lags and the impact push
// stay 0 and the placing steps are unaffected by them.
void ProceduralIKHandler::DampBody(float dt) {
  const BodyDampingProperties& b = bodyDampingProperties;
  const CycleGeometry& geometry = bicycleController->cycleGeometry;
  float y = geometry.lowerFork->position().y;
  // Positive when the fork has dropped, negative when it has risen, so a rising fork leaves the
  // chest lower.
  float d = yLastPosChest - y;
  yCurrentPosChest = yLastPosChest = y;
  yDampChestCurrent = d;
  // The last height starts at 0, so the first difference is the fork's whole world height; the
  // clamp keeps that from throwing the chest. At height 3 with a blend of 0.1, the lag would be
  // -0.3 and is held at -0.005.
  yDampChest = Mathf::Clamp(Mathf::Lerp(yDampChest, d, dt * b.chestDampTime), -0.005f, 0.005f);
  if (geometry.rGear) {
    y = geometry.rGear->position().y;
    d = yLastPosHip - y;
    yCurrentPosHip = yLastPosHip = y;
    yDampHipCurrent = d;
    yDampHip = Mathf::Clamp(Mathf::Lerp(yDampHip, d, dt * b.hipDampTime), -0.005f, 0.005f);
  }
  // velocity is the smoothing's own memory between frames and must not be reset or shared.
  impactDirection = Mathf::SmoothDamp(impactDirection, -0.1f * bicycleController->deceleration,
                                      velocity, b.impactDamping, Mathf::kInfinity, dt);
}

// The shifts grow with the tangent of the tilt: a roll of 350 becomes -10 and shifts by about
// -0.21. The pitch shift is clamped because a tangent grows without limit near 90 degrees; it
// reaches 1 at about 84.
void ProceduralIKHandler::Align(const Attitude& a) {
  turnAngleZ = Signed(a.roll);
  distanceToAlignmentZ = TanDeg(turnAngleZ) * 1.2f;
  turnAngleX = Signed(a.pitch);
  distanceToAlignmentX = Mathf::Clamp(TanDeg(turnAngleX) * 0.1f, -1.0f, 1.0f);
}

// On the ground stuntModeBody goes to 1 and lets the alignment shifts through; in the air it fades
// to 0. stuntModeRotation goes the other way and passes 1, where the current rotation fully
// replaces the computed one, two thirds of the way to 1.5.
void ProceduralIKHandler::BlendAir(float dt) {
  const bool air = bicycleController->isAirborne;
  stuntModeBody = Mathf::Lerp(stuntModeBody, air ? 0.0f : 1.0f, dt * 5);
  stuntModeRotation = Mathf::Lerp(stuntModeRotation, air ? 1.5f : 0.0f, dt * 5);
}

void ProceduralIKHandler::PlaceChest(const Attitude& a) {
  const BicycleController& bike = *bicycleController;
  const BodyDampingProperties& b = bodyDampingProperties;
  const float I = b.impactIntensity;
  const float amount = bike.oscillationAmount;
  // Twice the crank angle gives two bobs per crank turn, one for each pedal stroke, while the
  // counter-rotation below swings once. The added 90 starts both at their peak: at crank angle 90
  // the bob is at its lowest and the swing passes 0.
  cVOsc = SinDeg(2 * bike.crankSpeed + 90) * amount * chestVerticalOscillation;
  cHCOsc = SinDeg(bike.crankSpeed + 90) * amount * chestHorizontalCounterRotation;

  Vector3 p;
  p.x = chestOffset.x + distanceToAlignmentZ * centered * stuntModeBody - 0.001f * cHCOsc +
        0.05f * I * impactDirection.x;
  p.y = chestOffset.y + yDampChest * b.chestDampAmount - 0.001f * cVOsc -
        0.01f * bike.bunnyHopAmount + 0.2f * bunnyHopCounterWeight + 0.05f * I * impactDirection.y;
  // Only a rising fork pushes the chest forward. With chestDampAmount 20 and a lag of -0.005, the
  // chest sinks 0.1 and moves 0.1 forward; a lag of +0.005 lifts it 0.1 with no forward part.
  p.z = chestOffset.z + Mathf::Clamp01(-yDampChest * b.chestDampAmount) +
        distanceToAlignmentX * stuntModeBody + 0.05f * I * impactDirection.z;
  chestIKTarget->SetLocalPosition(p);

  const float A = a.pitch + initialChestRotationX - yDampChest * b.chestCurveIn +
                  bike.bunnyHopAmount - 15 * bunnyHopCounterWeight;
  // The noise turns chest and hip in opposite directions, less so as pickUpSpeed rises. Noise of
  // 0.02 at pickUpSpeed 0.5 gives 6 degrees here and -6 in PlaceHip.
  const float B = a.heading + 300 * animatedNoise * (1.5f - bike.pickUpSpeed) -
                  0.1f * bike.cycleOscillation * chestMovementAggression;
  const float C = bike.turnLeanAmount - bike.cycleOscillation;
  // These are world rotations, which is why the angles include the bicycle's pitch and heading. A
  // blend of 0 takes the computed pose and 1 keeps the rotation the target already has.
  chestIKTarget->SetRotation(
      Quat::Lerp(Euler(A, B, C), chestIKTarget->rotation(), stuntModeRotation));
}

// Built like PlaceChest with its own amounts; a landing push moves the hip by twice the chest's
// factor, 0.1 against 0.05.
void ProceduralIKHandler::PlaceHip(const Attitude& a) {
  const BicycleController& bike = *bicycleController;
  const BodyDampingProperties& b = bodyDampingProperties;
  const float I = b.impactIntensity;
  const float amount = bike.oscillationAmount;
  hVOsc = SinDeg(2 * bike.crankSpeed + 90) * amount * hipVerticalOscillation;
  hHCOsc = SinDeg(bike.crankSpeed + 90) * amount * hipHorizontalCounterRotation;

  Vector3 p;
  p.x = hipOffset.x + distanceToAlignmentZ * centered * stuntModeBody - 0.001f * hHCOsc +
        0.1f * I * impactDirection.x;
  p.y = hipOffset.y + 0.2f * bunnyHopCounterWeight + yDampHip * b.hipDampAmount - 0.001f * hVOsc -
        0.1f * bike.bunnyHopAmount + 0.1f * I * impactDirection.y;
  p.z = hipOffset.z + stuntModeBody * distanceToAlignmentX - 0.05f * bike.bunnyHopAmount +
        0.1f * I * impactDirection.z;
  hipIKTarget->SetLocalPosition(p);

  const Quaternion computed =
      Euler(a.pitch + initialHipRotationX - bike.bunnyHopAmount,
            a.heading - 300 * animatedNoise * (1.5f - bike.pickUpSpeed) - bike.bunnyHopAmount,
            bike.turnLeanAmount + 0.1f * bike.cycleOscillation * hipMovementAggression);
  hipIKTarget->SetRotation(Quat::Lerp(computed, hipIKTarget->rotation(), stuntModeRotation));
}

void ProceduralIKHandler::PlaceHead(float dt) {
  const BicycleController& bike = *bicycleController;
  // In freestyle air time the gaze target is displaced at once by the velocity in the rider's
  // frame, of which x and z are used. Otherwise the displacement eases back to 0, so landing does
  // not snap the head.
  if (bike.isAirborne && bike.airTimeSettings.freestyle && bike.rb)
    stuntModeHead = transform()->InverseTransformDirection(bike.rb->velocity());
  else
    stuntModeHead = Mathf::Lerp(stuntModeHead, Vector3(0), Mathf::Clamp01(dt * 10));

  const float I = bodyDampingProperties.impactIntensity;
  const float pick = bike.pickUpSpeed;
  Vector3 p;
  p.x = headOffset.x + stuntModeHead.x + animatedNoise * pick + 1.5f * bike.customLeanAxis +
        I * impactDirection.x;
  // The gaze drops as pickUpSpeed rises: +1 at 0 and -0.5 at 1.
  p.y = headOffset.y + animatedNoise + 1 - 1.5f * pick - 0.5f * bike.bunnyHopAmount +
        1.5f * bunnyHopCounterWeight + I * impactDirection.y;
  p.z = headOffset.z + stuntModeHead.z + 3 * animatedNoise + I * impactDirection.z;
  headIKTarget->SetLocalPosition(p);
}

// A negative pitch strengthens the hip bob, up to half as much again. With a start value of 20, a
// pitch of 350 becomes -10 and gives 30, while a pitch of 10 leaves 20. Working from the start
// value keeps the result from growing frame by frame.
void ProceduralIKHandler::FollowSlope(const Attitude& a) {
  xCycleAngle = Mathf::Repeat(a.pitch + 180, 360) - 180;
  hipVerticalOscillation =
      Mathf::Clamp(initialHipVerticalOscillation - xCycleAngle, initialHipVerticalOscillation,
                   1.5f * initialHipVerticalOscillation);
}

// An input state of -1 on the ground arms the delay at 1, and it drains in about 0.14 s once that
// ends. While any delay is left the counterweight climbs at 7 per second; afterwards it sinks at
// 1.2, taking about 0.83 s from full. The clamp keeps this running sum between 0 and 1.
void ProceduralIKHandler::UpdateHopCounterweight(float dt) {
  const BicycleController& bike = *bicycleController;
  if (bike.bunnyHopInputState == -1 && !bike.isAirborne)
    delayBunnyHopCounterWeight = 1;
  else
    delayBunnyHopCounterWeight -= 7 * dt;
  delayBunnyHopCounterWeight = Mathf::Clamp01(delayBunnyHopCounterWeight);
  bunnyHopCounterWeight += delayBunnyHopCounterWeight > 0 ? dt * 7 : dt * -1.2f;
  bunnyHopCounterWeight = Mathf::Clamp01(bunnyHopCounterWeight);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::ProceduralIKHandler);
