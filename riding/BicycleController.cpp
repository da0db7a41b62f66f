#include "riding/BicycleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "riding/BicycleRules.h"

namespace spokes {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
// Keeping the line: degrees of front-wheel steering per degree off the held heading, the most it
// steers, and how far off the bicycle may be knocked before the new heading is the one to keep.
constexpr float kHoldGain = 0.3f;
constexpr float kHoldMostSteer = 2.0f;
constexpr float kHoldFurthest = 10.0f;
}  // namespace

void BicycleController::Awake() {
  // A bicycle is placed by its heading only; it never starts tilted.
  transform()->SetRotation(Euler(0, transform()->eulerAngles().y, 0));
}

void BicycleController::Start() {
  rb = GetComponent<Rigidbody>();
  fWheelRb = fPhysicsWheel ? fPhysicsWheel->GetComponent<Rigidbody>() : nullptr;
  rWheelRb = rPhysicsWheel ? rPhysicsWheel->GetComponent<Rigidbody>() : nullptr;
  fPhysicsWheelConfigJoint =
      fPhysicsWheel ? fPhysicsWheel->GetComponent<ConfigurableJoint>() : nullptr;
  rPhysicsWheelConfigJoint =
      rPhysicsWheel ? rPhysicsWheel->GetComponent<ConfigurableJoint>() : nullptr;

  const CycleGeometry& g = cycleGeometry;
  const WheelFrictionSettings& f = wheelFrictionSettings;
  const std::pair<const char*, bool> required[] = {
      {"a Rigidbody on the frame", rb != nullptr},
      {"fPhysicsWheel with a Rigidbody", fWheelRb != nullptr},
      {"rPhysicsWheel with a Rigidbody", rWheelRb != nullptr},
      {"a ConfigurableJoint on fPhysicsWheel", fPhysicsWheelConfigJoint != nullptr},
      {"a ConfigurableJoint on rPhysicsWheel", rPhysicsWheelConfigJoint != nullptr},
      {"cycleGeometry.handles", g.handles != nullptr},
      {"cycleGeometry.lowerFork", g.lowerFork != nullptr},
      {"cycleGeometry.fWheelVisual", g.fWheelVisual != nullptr},
      {"cycleGeometry.RWheel", g.RWheel != nullptr},
      {"cycleGeometry.crank", g.crank != nullptr},
      {"cycleGeometry.lPedal", g.lPedal != nullptr},
      {"cycleGeometry.rPedal", g.rPedal != nullptr},
      {"wheelFrictionSettings.fPhysicMaterial", f.fPhysicMaterial != nullptr},
      {"wheelFrictionSettings.rPhysicMaterial", f.rPhysicMaterial != nullptr},
  };
  for (const auto& [what, present] : required) {
    if (present) continue;
    Log::Error("BicycleController on '{}' needs {}; the bicycle stays still", gameObject()->name,
               what);
    SetEnabled(false);
    return;
  }

  // The bicycle spins as fast as its stunts need; wheels spin faster than the default cap.
  rb->SetMaxAngularVelocity(Mathf::kInfinity);
  fWheelRb->SetMaxAngularVelocity(Mathf::kInfinity);
  rWheelRb->SetMaxAngularVelocity(Mathf::kInfinity);
  // A suspension's swing arm and fork slider are bodies of their own between frame and wheel.
  ignoreSelf_ = {};
  ignoreSelf_.ignoreBody = rb.get();
  for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true))
    ignoreSelf_.ignoreBodies.push_back(body);
  currentTopSpeed = topSpeed;
  heldHeading = transform()->eulerAngles().y;
  initialHandlesRotation = g.handles->localRotation();
  initialLowerForkLocalRotaion = g.lowerFork->localRotation();
  if (wayPointSystem.recordingState != WayPointSystem::RecordingState::Playback)
    wayPointSystem.ClearRecording();
  // In a gameplay scene the bicycle takes the session's four riding buttons; elsewhere (the test
  // ride, the ride report) they were wired in before this Start and are kept.
  if (MobileControls::fromSession) MobileControls::fromSession(mobileControls);
}

// ---- the physics step ----------------------------------------------------------------------

void BicycleController::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  const float speed = glm::length(rb->velocity());  // 1
  SteerFrontWheel(speed);                           // 2
  UpdateTopSpeed(dt);                               // 3
  ApplyPedalForces(speed);                          // 4 to 7
  PlaceCentreOfMass();                              // 8
  AnimateSteering(speed);                           // 9
  AnimateDrivetrain(dt);                            // 10 to 12
  UpdateSway(speed, dt);                            // 13, 14
  ApplyTyreGrip();                                  // 15, 16
  DetectHardLanding(dt);                            // 17
  if (!ProbeGround()) return;                       // 18
  CorrectAttitude();                                // 19
}

void BicycleController::SteerFrontWheel(float speed) {
  // The front wheel is turned by pose, then its joint is re-anchored to the turned pose; the
  // sway's steering share is the one worked out in the previous step.
  Vector3 frame = transform()->eulerAngles();
  float yaw = frame.y + customSteerAxis * SteerAngleAt(speed) + oscillationSteerEffect +
              HoldLine(frame.y, speed);
  fPhysicsWheel->transform()->SetRotation(Euler(frame.x, yaw, 0));
  fPhysicsWheelConfigJoint->SetAxis(Vec3::right);
}

float BicycleController::HoldLine(float heading, float speed) {
  // The pedalling sway rocks the frame and turns the wheel from side to side; while it builds up
  // with the crank still turning slowly, one side's rock lasts longer than the other's and leaves
  // the bicycle a few degrees off its line. A rider riding straight steers his own sway out:
  // with no steering on the ground the front wheel is turned back toward the held heading.
  const float off = Mathf::DeltaAngle(heldHeading, heading);
  if (isAirborne || speed < 1 || std::fabs(customSteerAxis) > 0.02f ||
      std::fabs(off) > kHoldFurthest) {
    heldHeading = heading;
    return 0;
  }
  return std::clamp(-kHoldGain * off, -kHoldMostSteer, kHoldMostSteer);
}

void BicycleController::UpdateTopSpeed(float dt) {
  float target = sprint ? topSpeed : topSpeed * relaxedSpeed;
  currentTopSpeed = Mathf::Lerp(currentTopSpeed, target, dt);
}

void BicycleController::ApplyPedalForces(float speed) {
  Transform* t = transform();
  const Vector3 forward = t->forward();
  const bool onGround = OnGroundForPedalling();
  const float drive = accelerationCurve.Evaluate(customAccelerationAxis);

  if (speed < currentTopSpeed && rawCustomAccelerationAxis > 0) {
    rWheelRb->AddTorque(t->right() * torque * customAccelerationAxis);
    if (onGround) rb->AddForce(forward * drive);
  }
  if (speed < reversingSpeed && rawCustomAccelerationAxis < 0 && onGround)
    rb->AddForce(forward * drive * -0.5f);
  isReversing = t->InverseTransformDirection(rb->velocity()).z < 0;
  // Below reversingSpeed while still rolling forward, this brake and the reverse push add up.
  if (rawCustomAccelerationAxis < 0 && !isReversing && onGround)
    rb->AddForce(forward * drive * -2.0f);
}

void BicycleController::PlaceCentreOfMass() {
  // In a stunt the bicycle turns about the middle of its frame instead of its low riding balance.
  BoxCollider* box = GetComponent<BoxCollider>();
  rb->SetCenterOfMass(stuntMode && box ? box->center : centerOfMassOffset);
}

void BicycleController::AnimateSteering(float speed) {
  const CycleGeometry& g = cycleGeometry;
  const float yaw = customSteerAxis * SteerAngleAt(speed) + 5.0f * oscillationSteerEffect;
  const float rake = customSteerAxis * axisAngle;
  g.handles->SetLocalRotation(Euler(0, yaw, 0) * initialHandlesRotation);
  g.lowerFork->SetLocalRotation(Euler(0, yaw, -rake) * initialLowerForkLocalRotaion);

  const float heading = transform()->eulerAngles().y * kDegToRad;
  xQuat = std::sin(heading);
  zQuat = std::cos(heading);
  // The visual front wheel is a pivot holding only the steering; its mesh child copies the rear
  // wheel's full pose, so it spins and heads with the bicycle with the steering on top.
  g.fWheelVisual->SetRotation(Euler(-rake * xQuat, yaw, -zQuat * rake));
  if (Transform* mesh = g.fWheelVisual->GetChild(0)) mesh->SetLocalRotation(g.RWheel->rotation());
}

void BicycleController::AnimateDrivetrain(float dt) {
  const CycleGeometry& g = cycleGeometry;
  const PedalAdjustments& p = pedalAdjustments;
  crankCurrentQuat = EulerAngles(g.RWheel->rotation()).x;
  if (customAccelerationAxis > 0 && OnGroundForPedalling())
    crankSpeed = PedalCrank(crankSpeed, customAccelerationAxis, crankCurrentQuat, crankLastQuat,
                            p.pedalingSpeed);
  else
    crankSpeed = ReturnCrank(crankSpeed, restingCrank, dt);
  crankLastQuat = crankCurrentQuat;
  g.crank->SetLocalRotation(Euler(crankSpeed, 0, 0));

  PedalPositions pedals =
      PedalLocalPositions(crankSpeed, p.crankRadius, p.lPedalOffset, p.rPedalOffset);
  g.lPedal->SetLocalPosition(pedals.left);
  g.rPedal->SetLocalPosition(pedals.right);

  if (g.fGear) g.fGear->SetRotation(g.crank->rotation());
  if (g.rGear) g.rGear->SetRotation(rPhysicsWheel->transform()->rotation());
}

void BicycleController::UpdateSway(float speed, float dt) {
  const bool building = (speed > 5 && sprint && !isReversing) || isAirborne || isBunnyHopping;
  pickUpSpeed = std::clamp(pickUpSpeed + (building ? 2.0f : -2.0f) * dt, 0.1f, 1.0f);

  const float phase = (crankSpeed + 90.0f) * kDegToRad;
  cycleOscillation =
      -(pickUpSpeed * std::sin(phase) * oscillationAmount * SwayRatio(currentTopSpeed, speed));
  turnLeanAmount = -(leanCurve.Evaluate(customLeanAxis) * std::clamp(speed * 0.1f, 0.0f, 1.0f));
  oscillationSteerEffect = cycleOscillation * std::clamp(customAccelerationAxis, 0.0f, 1.0f) *
                           oscillationAffectSteerRatio * SwayRatio(topSpeed, speed);
}

void BicycleController::ApplyTyreGrip() {
  WheelFrictionSettings& f = wheelFrictionSettings;
  f.fPhysicMaterial->staticFriction = f.fFriction.x;
  f.fPhysicMaterial->dynamicFriction = f.fFriction.y;
  f.rPhysicMaterial->staticFriction = f.rFriction.x;
  f.rPhysicMaterial->dynamicFriction = f.rFriction.y;
  DampSideways(*fWheelRb, f.fFriction);
  DampSideways(*rWheelRb, f.rFriction);
}

void BicycleController::DampSideways(Rigidbody& wheel, const Vector2& friction) {
  Transform* t = wheel.transform();
  if (!Physics::Raycast(t->position(), Vec3::down, hit, Mathf::kInfinity, IgnoreSelf())) return;
  if (hit.distance >= 0.5f) return;
  // Grippier tyres keep less of their sideways slide; no grip at all keeps all of it.
  const float grip = friction.x + friction.y;
  const float keep = grip > 0 ? std::clamp(1.0f / grip, 0.0f, 1.0f) : 1.0f;
  Vector3 local = t->InverseTransformDirection(wheel.velocity());
  local.x *= keep;
  wheel.SetVelocity(t->TransformDirection(local));
}

void BicycleController::DetectHardLanding(float dt) {
  const Vector3 velocity = fWheelRb->velocity();
  deceleration = (velocity - lastVelocity) / dt;
  lastVelocity = velocity;
  impactFrames = NextImpactFrames(impactFrames, deceleration.y, lastDeceleration.y);
  lastDeceleration = deceleration;
  if (impactFrames >= 1 && inelasticCollision) {
    for (Rigidbody* wheel : {fWheelRb.get(), rWheelRb.get()}) {
      Vector3 v = wheel->velocity();
      v.y = -std::fabs(v.y);  // a hard landing does not bounce the wheels back up
      wheel->SetVelocity(v);
    }
  }
}

bool BicycleController::ProbeGround() {
  const Vector3 origin = transform()->position() + Vec3::up;
  if (!Physics::Raycast(origin, Vec3::down, hit, Mathf::kInfinity, IgnoreSelf())) {
    // Nothing at all below: off the edge of the world, which is not standing on the ground.
    isAirborne = true;
    restingCrank = 100;
    return !stuntMode;
  }

  if (hit.distance > 1.5f || impactFrames > 0) {
    isAirborne = true;
    restingCrank = 100;
  } else if (isBunnyHopping) {
    restingCrank = 100;
  } else {
    isAirborne = false;
    restingCrank = 10;
  }
  if (hit.distance <= 5.0f) {
    stuntMode = false;
    return true;
  }
  stuntMode = true;
  const float sensitivity = airTimeSettings.airTimeRotationSensitivity;
  rb->AddTorque(Vec3::up * customSteerAxis * 4.0f * sensitivity, ForceMode::Impulse);
  // Negative about the right axis lifts the front: pushing forward in the air raises the nose.
  rb->AddTorque(transform()->right() * rawCustomAccelerationAxis * -3.0f * sensitivity,
                ForceMode::Impulse);
  return false;
}

void BicycleController::CorrectAttitude() {
  Transform* t = transform();
  const Vector3 frame = t->eulerAngles();
  const float roll = turnLeanAmount + cycleOscillation + GroundConformity(groundConformity);
  // In the air only heading and lean are kept and the nose levels out slowly; on the ground the
  // wheels set the pitch and the lean is taken up quickly.
  const Quaternion target = isAirborne ? Euler(0, frame.y, roll) : Euler(frame.x, frame.y, roll);
  t->SetRotation(Quat::Lerp(t->rotation(), target, isAirborne ? 0.05f : 0.2f));
}

float BicycleController::GroundConformity(bool toggle) {
  if (toggle) groundZ = transform()->eulerAngles().z;
  return groundZ;
}

// ---- the frame update -----------------------------------------------------------------------

void BicycleController::Update() {
  ApplyCustomInput();
  const float dt = Time::deltaTime();
  if (bunnyHopInputState == 1) {
    isBunnyHopping = true;
    bunnyHopAmount += dt * 8.0f;
  }
  if (bunnyHopInputState == -1) {
    StartCoroutine(DelayBunnyHop(), "DelayBunnyHop");
    if (bunnyHopInputState == -1 && !isAirborne) {
      rb->AddForce(transform()->up() * bunnyHopAmount * bunnyHopStrength,
                   ForceMode::VelocityChange);
      bunnyHopAmount = std::clamp(bunnyHopAmount, 0.0f, 1.0f);
      return;
    }
  }
  bunnyHopAmount = std::clamp(Mathf::Lerp(bunnyHopAmount, 0.0f, dt * 8.0f), 0.0f, 1.0f);
}

void BicycleController::PlaceAt(const Vector3& position, float heading) {
  transform()->SetPositionAndRotation(position, Euler(0, heading, 0));
  for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
    body->SetVelocity(Vector3(0));
    body->SetAngularVelocity(Vector3(0));
  }
  isAirborne = false;
  stuntMode = false;
  impactFrames = 0;
  lastVelocity = deceleration = lastDeceleration = Vector3(0);
  restingCrank = 10;
  heldHeading = heading;
}

Routine BicycleController::DelayBunnyHop() {
  co_await WaitForSeconds{0.5};
  isBunnyHopping = false;
  co_await NextFrame{};
}

void BicycleController::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("cycleGeometry", cycleGeometry);
  v.Field("fPhysicsWheel", fPhysicsWheel);
  v.Field("rPhysicsWheel", rPhysicsWheel);
  v.Field("centerOfMassOffset", centerOfMassOffset);
  v.Field("accelerationCurve", accelerationCurve);
  v.Field("steerAngle", steerAngle);
  v.Field("leanCurve", leanCurve);
  v.Field("axisAngle", axisAngle);
  v.Field("torque", torque);
  v.Field("topSpeed", topSpeed);
  v.Field("relaxedSpeed", relaxedSpeed);
  v.Field("reversingSpeed", reversingSpeed);
  v.Field("oscillationAmount", oscillationAmount);
  v.Field("oscillationAffectSteerRatio", oscillationAffectSteerRatio);
  v.Field("pedalAdjustments", pedalAdjustments);
  v.Field("wheelFrictionSettings", wheelFrictionSettings);
  v.Field("airTimeSettings", airTimeSettings);
  v.Field("groundConformity", groundConformity);
  v.Field("inelasticCollision", inelasticCollision);
  v.Field("bunnyHopStrength", bunnyHopStrength);
  v.Field("wayPointSystem", wayPointSystem);
  v.Field("mobileControls", mobileControls);
  v.Field("customSteerAxis", customSteerAxis);
  v.Field("customLeanAxis", customLeanAxis);
  v.Field("customAccelerationAxis", customAccelerationAxis);
  v.Field("rawCustomAccelerationAxis", rawCustomAccelerationAxis);
  v.Field("sprint", sprint);
  v.Field("bunnyHopInputState", bunnyHopInputState);
}

SPOKES_REGISTER_COMPONENT(BicycleController);

}  // namespace spokes
