/*
 * Runs a vehicle on ray-cast wheels in two halves. FixedUpdate makes sure a vehicle exists for the
 * current physics body, then turns the held inputs into engine, brake and steering values per
 * wheel and adds the torque that keeps the body upright. Update only poses the drawn parts, using
 * the vehicle's wheel states and the speed, steering angle and ground contact left by the last
 * physics step. Per-wheel lists and vehicle wheel numbers follow the order of `wheels`, so that
 * list must not change once the vehicle is built.
 */
#include "riding/motorbike/MotorbikePhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "riding/BicycleRules.h"

namespace spokes {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kRadToDeg = 57.29578f;
// Below this forward speed the back throttle reverses instead of braking.
constexpr float kReverseBelow = 0.5f;

// 1 well below the top speed, fading to 0 at it (and beyond).
float DriveFade(float speed, float top, float fade) {
  // A top speed of zero means no drive at all. For top 12 and fade 0.3 the band is 3.6, so a speed
  // of 10.2 gives 0.5; the 0.01 floor avoids dividing by zero when fade is 0.
  if (top <= 0) return 0;
  const float band = std::max(fade * top, 0.01f);
  return std::clamp((top - speed) / band, 0.0f, 1.0f);
}

float MoveToward(float current, float target, float maxDelta) {
  // Returns the target itself within the last step, so the value neither overshoots nor jitters
  // around it.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

void MotorbikeWheel::Fields(FieldVisitor& v) {
  v.Field("position", position);
  v.Field("radius", radius);
  v.Field("front", front);
  v.Field("driven", driven);
  v.Field("spin", spin);
  v.Field("steerPivot", steerPivot);
}

void MotorbikePhysics::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("topSpeed", topSpeed);
  v.Field("acceleration", acceleration);
  v.Field("accelerationFade", accelerationFade);
  v.Field("brakeDeceleration", brakeDeceleration);
  v.Field("reverseSpeed", reverseSpeed);
  v.Field("reverseAcceleration", reverseAcceleration);
  v.Field("rollingResistance", rollingResistance);
  v.Field("lowSpeedSteerAngle", lowSpeedSteerAngle);
  v.Field("highSpeedSteerAngle", highSpeedSteerAngle);
  v.Field("steerSpeed", steerSpeed);
  v.Field("uprightStiffness", uprightStiffness);
  v.Field("uprightDamping", uprightDamping);
  v.Field("pitchDamping", pitchDamping);
  v.Field("maxLean", maxLean);
  v.Field("centerOfMass", centerOfMass);
  v.Field("wheels", wheels);
  v.Field("suspensionRestLength", suspensionRestLength);
  v.Field("suspensionTravel", suspensionTravel);
  v.Field("suspensionStiffness", suspensionStiffness);
  v.Field("suspensionDamping", suspensionDamping);
  v.Field("suspensionRebound", suspensionRebound);
  v.Field("grip", grip);
  v.Field("leanBody", leanBody);
  v.Field("handles", handles);
  v.Field("lowerFork", lowerFork);
  v.Field("crank", crank);
  v.Field("lPedal", lPedal);
  v.Field("rPedal", rPedal);
  v.Field("pedalAdjustments", pedalAdjustments);
  v.Field("crankRatio", crankRatio);
  v.Field("tyreMaterial", tyreMaterial);
  v.Field("throttleInput", throttleInput);
  v.Field("backThrottleInput", backThrottleInput);
  v.Field("brakeInput", brakeInput);
  v.Field("steerInput", steerInput);
}

void MotorbikePhysics::Awake() {
  rb = GetComponent<Rigidbody>();
  if (!rb) Log::Error("MotorbikePhysics on '{}': no Rigidbody on this object", gameObject()->name);
  if (wheels.empty())
    Log::Error("MotorbikePhysics on '{}': field 'wheels' is empty", gameObject()->name);
  OwnTyreMaterial();
}

void MotorbikePhysics::Start() {
  // Records the authored rotations that the drawing code turns from. A wheel without a drawn part
  // still gets an identity entry, which keeps both lists lined up with `wheels`.
  spinRest_.clear();
  pivotRest_.clear();
  for (const MotorbikeWheel& w : wheels) {
    spinRest_.push_back(w.spin ? w.spin->localRotation() : Quaternion(1, 0, 0, 0));
    pivotRest_.push_back(w.steerPivot ? w.steerPivot->localRotation() : Quaternion(1, 0, 0, 0));
  }
  if (handles) handlesRest_ = handles->localRotation();
  if (lowerFork) forkRest_ = lowerFork->localRotation();
  drawnRestsTaken_ = true;
}

void MotorbikePhysics::OwnTyreMaterial() {
  if (!tyreMaterial) return;
  // Keeps hold of the original after the member is replaced, so the loop can still tell which
  // renderers used it. Changes to the copy then leave other vehicles alone.
  const std::shared_ptr<Material> shared = tyreMaterial;
  tyreMaterial = std::make_shared<Material>(*shared);
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true))
    if (r->material == shared) r->material = tyreMaterial;
}

// ---------------------------------------------------------------------------------------------
// The vehicle follows the body: a re-enabled Rigidbody brings a new body.

bool MotorbikePhysics::EnsureVehicle() {
  // Comparing body pointers covers a first build, a replaced body and a lost one. If nothing could
  // be built, vehicleBody_ stays null and the next step tries again.
  PhysicsBody* body = rb ? rb->body() : nullptr;
  if (body != vehicleBody_) {
    ReleaseVehicle();
    if (body && !wheels.empty()) BuildVehicle(*body);
  }
  return vehicle_ != nullptr;
}

void MotorbikePhysics::BuildVehicle(PhysicsBody& body) {
  PhysicsSystem* physics = PhysicsSystem::Require(*this);
  if (!physics) return;
  rb->SetCenterOfMass(centerOfMass);
  vehicle_ = physics->world().CreateVehicle(body);
  vehicleBody_ = &body;
  // The mounts sit so that the springs, loaded by the vehicle's weight, hold every wheel centre
  // where the template draws it.
  const float stiffness = std::max(suspensionStiffness, 1.0f);
  // Stiffness is per kilogram, so mass drops out: with two wheels at 120 the sag is 9.81 / 240,
  // about 0.041. A rest length of 0.2 then puts the mount about 0.159 above the wheel centre. The
  // sag cannot exceed the suspension travel.
  const float sag =
      std::min(kGravity / (stiffness * static_cast<float>(wheels.size())), suspensionTravel);
  for (const MotorbikeWheel& w : wheels) {
    VehicleWheelSettings s;
    s.connection = w.position + Vector3(0, suspensionRestLength - sag, 0);
    s.radius = w.radius;
    s.restLength = suspensionRestLength;
    s.maxTravel = suspensionTravel;
    s.stiffness = stiffness;
    s.dampingCompression = suspensionDamping;
    s.dampingRelaxation = suspensionRebound;
    s.frictionSlip = grip;
    s.rollInfluence = 0;
    s.front = w.front;
    vehicle_->AddWheel(s);
  }
}

void MotorbikePhysics::ReleaseVehicle() {
  if (vehicle_) {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) {
      // A body that has gone took its vehicle with it.
      if (rb && rb->body() == vehicleBody_) physics->world().DestroyVehicle(vehicle_);
    }
  }
  // Cleared even when there was nothing to destroy, so EnsureVehicle builds afresh for the next
  // body it finds.
  vehicle_ = nullptr;
  vehicleBody_ = nullptr;
}

void MotorbikePhysics::OnDisable() {
  ReleaseVehicle();
}

void MotorbikePhysics::OnDestroy() {
  ReleaseVehicle();
}

// ---------------------------------------------------------------------------------------------
// Physics step

void MotorbikePhysics::FixedUpdate() {
  // Drive, Steer and HoldUpright use rb and vehicle_ without testing them, so the step stops here
  // when there is no vehicle.
  if (!EnsureVehicle()) return;
  const float dt = Time::fixedDeltaTime();
  const float speed = vehicle_->forwardSpeed();
  currentSpeed = speed * 3.6f;
  grounded = vehicle_->anyWheelInContact();
  Drive(speed, dt);
  Steer(speed, dt);
  HoldUpright();
}

void MotorbikePhysics::Drive(float speed, float dt) {
  (void)dt;
  // The tuning values are accelerations and are multiplied by mass to get forces: 100 kg at full
  // throttle from standstill with acceleration 3 gives 300, shared among the driven wheels.
  // Braking is shared among all wheels.
  const float mass = rb->mass();
  const float throttle = std::clamp(throttleInput, 0.0f, 1.0f);
  const float back = std::clamp(backThrottleInput, 0.0f, 1.0f);
  const float brake = std::clamp(brakeInput, 0.0f, 1.0f);

  float accel = throttle * acceleration * DriveFade(speed, topSpeed, accelerationFade);
  float braking = brake * brakeDeceleration;
  // At 3 m/s the back throttle brakes; at 0.5 or below it pushes backwards, fading out towards
  // reverseSpeed. Together with the brake, the stronger of the two counts rather than their sum.
  if (back > 0) {
    if (speed > kReverseBelow)
      braking = std::max(braking, back * brakeDeceleration);
    else
      accel -= back * reverseAcceleration * DriveFade(-speed, reverseSpeed, accelerationFade);
  }
  if (braking > 0) accel = 0;  // a braked wheel is not driven
  // Also applies at full throttle once the drive has faded to zero, so a vehicle above its top
  // speed slows gently.
  if (accel == 0 && braking == 0) braking = rollingResistance;

  int driven = 0;
  for (const MotorbikeWheel& w : wheels) driven += w.driven ? 1 : 0;
  const int count = static_cast<int>(wheels.size());
  for (int i = 0; i < count; ++i) {
    const bool takesDrive = wheels[static_cast<size_t>(i)].driven;
    vehicle_->SetEngineForce(i, takesDrive && driven > 0 ? mass * accel / driven : 0.0f);
    vehicle_->SetBrake(i, mass * braking / static_cast<float>(count));
  }
}

void MotorbikePhysics::Steer(float speed, float dt) {
  // The steering range narrows with speed in either direction: at 6 of 12 m/s, limits of 30 and 5
  // degrees give 17.5. The wheel then moves towards its target by at most steerSpeed * dt, which
  // is 3 degrees for a 0.02 s step at 150.
  const float t = topSpeed > 0 ? std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f) : 0.0f;
  const float range = lowSpeedSteerAngle + (highSpeedSteerAngle - lowSpeedSteerAngle) * t;
  const float target = std::clamp(steerInput, -1.0f, 1.0f) * range;
  steerAngle = MoveToward(steerAngle, target, steerSpeed * dt);
  for (int i = 0; i < static_cast<int>(wheels.size()); ++i)
    vehicle_->SetSteering(i, wheels[static_cast<size_t>(i)].front ? steerAngle : 0.0f);
}

void MotorbikePhysics::HoldUpright() {
  if (rb->isKinematic()) return;
  const Quaternion q = rb->rotation();
  const Vector3 forward = q * Vector3(0, 0, 1);
  const Vector3 up = q * Vector3(0, 1, 0);
  // The turn that would stand the body up, kept to its roll part.
  const Vector3 toUpright = glm::cross(up, Vector3(0, 1, 0));
  // Already signed to turn the body back upright. A 5 degree roll gives about 0.087, which a
  // stiffness of 400 makes about 35 of angular acceleration. Taking only the part along forward
  // leaves pitch out, so the spring does not fight slopes.
  const float rollError = glm::dot(toUpright, forward);  // sine of the roll
  const float rollRate = glm::dot(rb->angularVelocity(), forward);
  const float correction = uprightStiffness * rollError - uprightDamping * rollRate;
  const Vector3 right = q * Vector3(1, 0, 0);
  const float pitchRate = glm::dot(rb->angularVelocity(), right);
  rb->AddTorque(forward * correction - right * (pitchDamping * pitchRate), ForceMode::Acceleration);
}

// ---------------------------------------------------------------------------------------------
// Drawn parts

void MotorbikePhysics::Update() {
  // The drawing code indexes the rest lists and reads wheel states, so it needs both Start and a
  // built vehicle.
  if (!vehicle_ || !drawnRestsTaken_) return;
  const float dt = Time::deltaTime();
  DrawWheels();
  DrawDrivetrain(dt);
  DrawLean(forwardSpeed(), dt);
}

void MotorbikePhysics::DrawWheels() {
  for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
    const MotorbikeWheel& w = wheels[static_cast<size_t>(i)];
    const VehicleWheelState s = vehicle_->wheel(i);
    // The order of the products picks the axis: rolling comes after the rest rotation and turns
    // about the part's own x, while steering comes before it and turns about the parent's y.
    if (w.spin)
      w.spin->SetLocalRotation(spinRest_[static_cast<size_t>(i)] * Euler(s.rotation, 0, 0));
    if (w.steerPivot)
      w.steerPivot->SetLocalRotation(Euler(0, s.steering, 0) * pivotRest_[static_cast<size_t>(i)]);
  }
  if (handles) handles->SetLocalRotation(Euler(0, steerAngle, 0) * handlesRest_);
  if (lowerFork) lowerFork->SetLocalRotation(Euler(0, steerAngle, 0) * forkRest_);
}

void MotorbikePhysics::DrawDrivetrain(float dt) {
  (void)dt;
  // The crank turns with the driven wheel while the rider pedals, and freewheels otherwise.
  float rolled = 0;
  for (int i = 0; i < static_cast<int>(wheels.size()); ++i)
    if (wheels[static_cast<size_t>(i)].driven) {
      rolled = vehicle_->wheel(i).rotation;
      break;
    }
  const float delta = rolled - lastRearRotation_;
  // Updated while freewheeling too, so the crank does not jump when pedalling resumes. With a
  // ratio of 0.4, a wheel turn of 30 degrees moves the crank 12.
  lastRearRotation_ = rolled;
  if (throttleInput > 0 && grounded && delta > 0)
    crankAngle = std::fmod(crankAngle + delta * crankRatio, 360.0f);
  if (crank) crank->SetLocalRotation(Euler(crankAngle, 0, 0));
  if (lPedal && rPedal) {
    const PedalAdjustments& p = pedalAdjustments;
    const PedalPositions pedals =
        PedalLocalPositions(crankAngle, p.crankRadius, p.lPedalOffset, p.rPedalOffset);
    lPedal->SetLocalPosition(pedals.left);
    rPedal->SetLocalPosition(pedals.right);
  }
}

void MotorbikePhysics::DrawLean(float speed, float dt) {
  // The lean that balances the turn: tan(lean) = v * yaw rate / g.
  const float yawRate = rb ? rb->angularVelocity().y : 0.0f;
  // At 6 m/s and a yaw rate of 0.8, atan(4.8 / 9.81) is about 26 degrees, negative for a right
  // turn because positive lean is to the left. In the air the last lean is kept.
  float target = grounded ? -std::atan(speed * yawRate / kGravity) * kRadToDeg : lean;
  target = std::clamp(target, -maxLean, maxLean);
  // Closes a share of the gap each frame, 16% at 0.02 s. The clamp stops a long frame from
  // overshooting.
  lean += (target - lean) * std::clamp(8.0f * dt, 0.0f, 1.0f);
  if (leanBody) leanBody->SetLocalRotation(Euler(0, 0, lean));
}

// ---------------------------------------------------------------------------------------------
// DrivingControls

void MotorbikePhysics::SetDriving(float throttle, float brake, float steer) {
  throttleInput = std::clamp(throttle, 0.0f, 1.0f);
  brakeInput = std::clamp(brake, 0.0f, 1.0f);
  // Clears any earlier back throttle, which would otherwise stay held and go on braking or
  // reversing.
  backThrottleInput = 0;
  steerInput = std::clamp(steer, -1.0f, 1.0f);
}

Vector3 MotorbikePhysics::DrivingPosition() const {
  return transform()->position();
}

Vector3 MotorbikePhysics::DrivingForward() const {
  return transform()->forward();
}

float MotorbikePhysics::DrivingSpeed() const {
  return forwardSpeed();
}

bool MotorbikePhysics::DrivingUpright() const {
  // The cosine of 60 degrees: leaning or pitching further than that from vertical no longer counts
  // as upright.
  return glm::dot(transform()->up(), Vector3(0, 1, 0)) > 0.5f;
}

void MotorbikePhysics::RecoverTo(const Vector3& position, const Vector3& forward) {
  // Only the heading is kept, so the vehicle is put down level: (1, 0.5, 1) gives 45 degrees. A
  // direction that is almost vertical has no usable heading, and the present one is kept.
  const Vector3 flat(forward.x, 0, forward.z);
  const float heading = glm::length(flat) > 1e-4f ? std::atan2(flat.x, flat.z) * kRadToDeg
                                                  : transform()->eulerAngles().y;
  transform()->SetPositionAndRotation(position, Euler(0, heading, 0));
  if (rb) {
    // Without this the old motion would carry on from the new place.
    rb->SetVelocity(Vector3(0));
    rb->SetAngularVelocity(Vector3(0));
  }
  if (vehicle_) vehicle_->ResetSuspension();
  throttleInput = backThrottleInput = brakeInput = steerInput = 0;
  steerAngle = lean = 0;
  currentSpeed = 0;
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::MotorbikePhysics);
