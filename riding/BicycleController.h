#pragma once
// BicycleController: the component on the root of every rideable bicycle. It turns the steer,
// lean and acceleration axes into forces on three bodies (frame, front and rear physics wheel),
// keeps the frame upright with a lean that follows steering plus a small pedalling sway, animates
// the visual parts, detects hard landings, tells ground from air and spins the bicycle in high
// jumps. The rider's animation and posture read its public state every frame.
//
// Index:
//   fields          geometry and bodies, tuning, input axes, run-time state
//   FixedUpdate     the physics step, one method per group of steps, in order
//   Update          the input step (BicycleControllerInput.cpp), then the bunny hop
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "riding/BicycleSettings.h"
#include "riding/MobileControls.h"
#include "riding/WayPointSystem.h"

namespace spokes {

class BicycleController : public Behaviour {
  SPOKES_COMPONENT(BicycleController)

 public:
  // ---- geometry and bodies ----
  CycleGeometry cycleGeometry;
  Ref<GameObject> fPhysicsWheel, rPhysicsWheel;  // each with its own body and joint to the frame
  Ref<Rigidbody> rb, fWheelRb, rWheelRb;         // found at start
  Ref<ConfigurableJoint> fPhysicsWheelConfigJoint, rPhysicsWheelConfigJoint;
  Quaternion initialHandlesRotation{1, 0, 0, 0};
  Quaternion initialLowerForkLocalRotaion{1, 0, 0, 0};
  Vector3 centerOfMassOffset{0, 0, 0};  // frame-local centre of mass on the ground

  // ---- tuning ----
  AnimationCurve accelerationCurve;  // acceleration axis -> drive force
  AnimationCurve steerAngle;         // speed -> steering angle at full input
  AnimationCurve leanCurve;          // lean axis -> lean angle
  float axisAngle = 0;               // fork rake shown at full steer
  float torque = 0;                  // rear-wheel drive torque at full input
  float topSpeed = 0;
  float relaxedSpeed = 0;    // factor on topSpeed when not sprinting
  float reversingSpeed = 0;  // the reverse force acts only below this speed
  float oscillationAmount = 0;
  float oscillationAffectSteerRatio = 0;
  PedalAdjustments pedalAdjustments;
  WheelFrictionSettings wheelFrictionSettings;
  AirTimeSettings airTimeSettings;
  bool groundConformity = false;
  bool inelasticCollision = false;
  float bunnyHopStrength = 0;
  WayPointSystem wayPointSystem;
  MobileControls mobileControls;

  // ---- input axes (written by the input step) ----
  float customSteerAxis = 0, customLeanAxis = 0, customAccelerationAxis = 0;
  float rawCustomAccelerationAxis = 0;  // twice the summed button directions; its sign is used
  bool sprint = false;
  int bunnyHopInputState = 0;  // 1 charging, -1 release, anything else idle

  // ---- run-time state ----
  float currentTopSpeed = 0;
  bool isReversing = false, isAirborne = false, stuntMode = false;
  bool isBunnyHopping = false;
  float bunnyHopAmount = 0;
  float crankSpeed = 0;        // crank angle, degrees
  float crankCurrentQuat = 0;  // visual rear wheel pitch now and at the previous step
  float crankLastQuat = 0;
  float restingCrank = 10;     // 10 on the ground, 100 in the air or in a hop
  float pickUpSpeed = 0;       // how far the pedalling sway has built up
  float cycleOscillation = 0;  // pedalling sway added to the lean
  float oscillationSteerEffect = 0;
  float turnLeanAmount = 0;
  float xQuat = 0, zQuat = 0;  // sine and cosine of the heading
  float groundZ = 0;           // last roll sampled by ground conformity
  float heldHeading = 0;       // the heading kept while riding with no steering
  Vector3 lastVelocity{0, 0, 0}, deceleration{0, 0, 0}, lastDeceleration{0, 0, 0};
  int impactFrames = 0;
  RaycastHit hit{};

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

  // The input step: buttons (or a playback) into the input axes. Runs first in every frame.
  void ApplyCustomInput();
  // Smoothed (or raw) axis from a touch instruction, which counts double; stored in `axis`.
  float MobileInput(float instruction, float& axis, float sensitivity, float gravity, bool isRaw);
  // The same for recorded instructions, which count once.
  float WayPointInput(float instruction, float& axis, float sensitivity, float gravity, bool isRaw);
  // The same with the instruction read from the engine's named input axis.
  float CustomInput(const std::string& name, float& axis, float sensitivity, float gravity,
                    bool isRaw);
  // The current roll when `toggle` is on (and remembers it), else the last remembered roll.
  float GroundConformity(bool toggle);
  // Ends the hop state half a second after a release.
  Routine DelayBunnyHop();
  // Puts the whole bicycle (frame, wheels and every part on a body) at rest at `position`, facing
  // `heading`, upright and on the ground, as at a fresh start. Used to put it back on the track.
  void PlaceAt(const Vector3& position, float heading);

 private:
  // Physics step groups, in the order they run.
  void SteerFrontWheel(float speed);           // 2
  float HoldLine(float heading, float speed);  // steering that keeps heldHeading, degrees
  void UpdateTopSpeed(float dt);               // 3
  void ApplyPedalForces(float speed);          // 4 to 7
  void PlaceCentreOfMass();                    // 8
  void AnimateSteering(float speed);           // 9
  void AnimateDrivetrain(float dt);            // 10 to 12
  void UpdateSway(float speed, float dt);      // 13 and 14
  void ApplyTyreGrip();                        // 15 and 16
  void DetectHardLanding(float dt);            // 17
  bool ProbeGround();                          // 18; false ends the step
  void CorrectAttitude();                      // 19
  void DampSideways(Rigidbody& wheel, const Vector2& friction);

  // Touch path and recorder parts of the input step.
  void ReadButtons();
  void RecordSample();
  void PlayBackSample();
  bool OnGroundForPedalling() const { return !isAirborne && !isBunnyHopping; }
  const RaycastFilter& IgnoreSelf() const { return ignoreSelf_; }
  float SteerAngleAt(float speed) const { return steerAngle.Evaluate(speed); }

  RaycastFilter ignoreSelf_;  // the probes look past every body of this bicycle
};

}  // namespace spokes
