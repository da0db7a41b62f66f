#pragma once
// MotorbikePhysics: the light physics of the computer riders' bicycles and of the kit vehicles.
// One rigid body on ray-cast wheels (the engine's RaycastVehicle): springs hold it up, the tyres
// drive, brake and grip, the front wheels steer. Driven through throttle, back throttle (brakes
// while rolling forward, then reverses), brake and steering inputs, or through DrivingControls.
//
// Upright: a two-wheeler on ray-cast wheels has nothing to stop it falling over, so the body is
// held upright by a roll-stabilising spring and damper about its forward axis (acting as an
// angular acceleration, so it does not depend on the body's mass or shape), the side grip acts at
// the centre of mass (no roll torque from cornering), and the lean is drawn, not simulated: the
// `leanBody` child leans into the turn by the angle a real rider would need for the turn's speed
// and rate. A narrow pair of wheels would still tip over on every bump; a drawn lean cannot.
//
// Index:
//   fields        tuning, wheels, drawn parts, inputs, state
//   FixedUpdate   drive and brakes, steering, roll stabiliser
//   Update        the drawn parts: wheels, fork, crank and pedals, lean
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "riding/BicycleSettings.h"
#include "riding/DrivingControls.h"

namespace spokes {

// A wheel: where its centre sits at rest (in the vehicle's axes), its size, and the drawn parts
// that roll (`spin`, about its local x) and steer (`steerPivot`, about its local y).
struct MotorbikeWheel {
  Vector3 position{0, 0.34f, 0};
  float radius = 0.34f;
  bool front = false;   // steered
  bool driven = false;  // takes the drive force
  Ref<Transform> spin, steerPivot;
  void Fields(FieldVisitor& v);
};

class MotorbikePhysics : public Behaviour, public DrivingControls {
  SPOKES_COMPONENT(MotorbikePhysics)

 public:
  // ---- tuning (speeds in metres per second, accelerations in metres per second squared)
  float topSpeed = 12;
  float acceleration = 3;         // from standstill at full throttle
  float accelerationFade = 0.3f;  // fraction of topSpeed below it over which the drive fades out
  float brakeDeceleration = 6;    // at full brake
  float reverseSpeed = 2;
  float reverseAcceleration = 1.5f;
  float rollingResistance = 0.06f;  // deceleration while coasting
  float lowSpeedSteerAngle = 30;    // front wheel angle at full steer, standing
  float highSpeedSteerAngle = 5;    // ... at topSpeed
  float steerSpeed = 150;           // degrees per second the front wheel turns at most
  float uprightStiffness = 400;     // roll stabiliser, per radian
  float uprightDamping = 40;
  float pitchDamping = 8;  // calms nodding on the springs; slopes and landings still tilt it
  float maxLean = 35;      // drawn lean, degrees
  Vector3 centerOfMass{0, 0.45f, 0};
  // ---- wheels and suspension (shared by all wheels)
  std::vector<MotorbikeWheel> wheels;
  float suspensionRestLength = 0.2f;
  float suspensionTravel = 0.15f;
  float suspensionStiffness = 120;  // per kilogram of the vehicle
  float suspensionDamping = 8;
  float suspensionRebound = 10;
  float grip = 1.5f;
  // ---- drawn parts (any may be absent)
  Ref<Transform> leanBody;  // leans into turns; holds everything drawn
  Ref<Transform> handles, lowerFork;
  Ref<Transform> crank, lPedal, rPedal;
  PedalAdjustments pedalAdjustments;  // crank radius and pedal offsets
  float crankRatio = 0.4f;            // crank turns per wheel turn while pedalling
  // The tyre material the mud shows on; replaced at wake-up by this vehicle's own copy, which
  // every renderer below the vehicle that used the shared one now draws with.
  std::shared_ptr<Material> tyreMaterial;

  // ---- inputs, held until set again
  float throttleInput = 0;      // 0..1
  float backThrottleInput = 0;  // 0..1: brakes while rolling forward, then reverses
  float brakeInput = 0;         // 0..1: brakes only
  float steerInput = 0;         // -1 (left) .. +1 (right)

  // ---- state
  float currentSpeed = 0;  // kilometres per hour along the vehicle's forward axis
  float steerAngle = 0;    // degrees the front wheels are turned now
  float lean = 0;          // drawn lean, degrees, positive leaning left
  float crankAngle = 0;
  bool grounded = false;
  Ref<Rigidbody> rb;  // found at wake-up

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // DrivingControls
  void SetDriving(float throttle, float brake, float steer) override;
  Vector3 DrivingPosition() const override;
  Vector3 DrivingForward() const override;
  float DrivingSpeed() const override;
  bool DrivingUpright() const override;
  void RecoverTo(const Vector3& position, const Vector3& forward) override;

  float forwardSpeed() const { return currentSpeed / 3.6f; }  // metres per second
  RaycastVehicle* vehicle() const { return vehicle_; }        // null until the first step

 private:
  bool EnsureVehicle();
  void BuildVehicle(PhysicsBody& body);
  void ReleaseVehicle();
  void Drive(float speed, float dt);
  void Steer(float speed, float dt);
  void HoldUpright();
  void OwnTyreMaterial();
  void DrawWheels();
  void DrawDrivetrain(float dt);
  void DrawLean(float speed, float dt);

  RaycastVehicle* vehicle_ = nullptr;
  PhysicsBody* vehicleBody_ = nullptr;  // the body vehicle_ was built on
  std::vector<Quaternion> spinRest_, pivotRest_;
  Quaternion handlesRest_{1, 0, 0, 0}, forkRest_{1, 0, 0, 0};
  float lastRearRotation_ = 0;
  bool drawnRestsTaken_ = false;
};

}  // namespace spokes
