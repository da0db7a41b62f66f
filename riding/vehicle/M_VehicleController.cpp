/*
 * Keys, button hooks and collisions are turned into inputs for the MotorbikePhysics on the same
 * object. Steering is stored when it changes and written out every frame together with the
 * assistance, while throttle goes out directly from the hooks. A fast hurdle hit starts Spin,
 * which moves the vehicle by hand and sets isInCollisionState, making the hooks send 0 until it
 * ends. BodyAnim runs beside this and scales the first child.
 */
#include "riding/vehicle/M_VehicleController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace spokes {
namespace {

constexpr float kBreathStep = 0.005f;
constexpr float kSpinStepDistance = 0.7f;
constexpr float kSpinStepDegrees = 12;
constexpr int kSpinSteps = 30;

}  // namespace

M_VehicleController::M_VehicleController() : wait{0.04}, waitSpin{0.01} {}

void M_VehicleController::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("psCollision", psCollision);
  v.Field("coinParticle", coinParticle);
  v.Field("hitMovePos", hitMovePos);
  v.Field("currentSteerInputUser", currentSteerInputUser);
  v.Field("steerInputAI", steerInputAI);
  v.Field("Road", Road);
  v.Field("Grass", Grass);
  v.Field("Sand", Sand);
  v.Field("Snow", Snow);
  v.Field("LeftHurdle", LeftHurdle);
  v.Field("RightHurdle", RightHurdle);
}

void M_VehicleController::Start() {
  vehicleControl = GetComponent<MotorbikePhysics>();
  m_Transform = transform();
  body = transform()->GetChild(0);
  if (body) StartCoroutine(BodyAnim(), "BodyAnim");
  if (coinParticle) coinParticle->gameObject()->SetActive(false);
}

void M_VehicleController::Update() {
  // Toggles between two speeds: 1.7 - 1 gives 0.7, and 1.7 - 0.7 gives 1 again.
  if (Input::GetKeyDown(KeyCode::P)) Time::SetTimeScale(1.7f - Time::timeScale());

  // Only key presses and releases write steerInputUser, so a value set through CarSteer lasts
  // across frames without key events.
  if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A))
    steerInputUser = -currentSteerInputUser;
  if (Input::GetKeyUp(KeyCode::LeftArrow) || Input::GetKeyUp(KeyCode::A)) steerInputUser = 0;
  if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D))
    steerInputUser = currentSteerInputUser;
  if (Input::GetKeyUp(KeyCode::RightArrow) || Input::GetKeyUp(KeyCode::D)) steerInputUser = 0;

  if (vehicleControl) vehicleControl->steerInput = steerInputAI + steerInputUser;
}

// An amount of -1 steers left as a key does, 1 right and 0 centres; Update passes it on.
void M_VehicleController::CarSteer(float amount) {
  steerInputUser = currentSteerInputUser * amount;
}

void M_VehicleController::CarAccelForward(float amount) {
  // A call during a spin-out sends 0 and its amount is not remembered, so throttle needs a new
  // call afterwards.
  if (vehicleControl) vehicleControl->throttleInput = isInCollisionState ? 0.0f : amount;
}

void M_VehicleController::CarAccelBack(float amount) {
  if (vehicleControl) vehicleControl->backThrottleInput = isInCollisionState ? 0.0f : amount;
}

bool M_VehicleController::IsGround(const std::string& tag) const {
  return tag == Road || tag == Grass || tag == Sand || tag == Snow;
}

void M_VehicleController::OnCollisionEnter(Collision& collision) {
  if (!collision.gameObject) return;
  const std::string& tag = collision.gameObject->tag;
  if (!IsGround(tag) && psCollision && !collision.contacts.empty()) {
    psCollision->transform()->SetPosition(collision.contacts.front().point);
    psCollision->Play();
  }
  if (vehicleControl && vehicleControl->currentSpeed > kSpinSpeed &&
      (tag == LeftHurdle || tag == RightHurdle))
    StartCoroutine(Spin(tag == RightHurdle), "Spin");
}

// Leaving any trigger ends the assistance and sets the key strength to 0.5, replacing a value
// loaded through Fields.
void M_VehicleController::OnTriggerExit(Collider& other) {
  (void)other;
  steerInputAI = 0;
  currentSteerInputUser = 0.5f;
}

void M_VehicleController::OnDisable() {
  // Without this the last throttle would remain set on the physics component after this one is
  // disabled.
  if (vehicleControl) vehicleControl->throttleInput = 0;
}

Routine M_VehicleController::Spin(bool Right) {
  isInCollisionState = true;
  Rigidbody* rb = vehicleControl ? vehicleControl->rb.get() : nullptr;
  // A kinematic body is not moved by forces, so physics does not fight the positions set below.
  if (rb) rb->SetKinematic(true);
  Transform* turned = transform()->GetChild(0);
  const Vector3 angles = turned ? turned->eulerAngles() : Vector3(0);
  Transform* destination = hitMovePos.get();
  if (destination) {
    // The position is set while the goal is still a child, so it is relative to the vehicle;
    // detaching first would make it a world position.
    destination->SetLocalPosition(Vector3(Right ? -10.0f : 10.0f, 0, 10));
    destination->SetParent(nullptr, true);  // stays put in the world while the vehicle slides
  }
  float heading = angles.y;
  for (int i = 0; i < kSpinSteps; ++i) {
    if (destination && m_Transform)
      m_Transform->SetPosition(
          Mathf::MoveTowards(m_Transform->position(), destination->position(), kSpinStepDistance));
    // The heading is counted in its own variable, not read back from the transform, so wrapping at
    // 360 cannot disturb it.
    heading += Right ? kSpinStepDegrees : -kSpinStepDegrees;
    if (turned) turned->SetEulerAngles(Vector3(angles.x, heading, angles.z));
    co_await waitSpin;
  }
  // The goal becomes a child again so that the next spin can place it relative to the vehicle.
  if (destination && m_Transform) destination->SetParent(m_Transform.get(), true);
  if (rb) rb->SetKinematic(false);
  isInCollisionState = false;
}

Routine M_VehicleController::BodyAnim() {
  Vector3 scale = body ? body->localScale() : Vector3(1);
  // The steps add up to 0, so rounds do not drift: a height scale of 1 rises to 1.015, falls to
  // 0.985 and returns to 1.
  const float steps[] = {1, 1, 1, -1, -1, -1, -1, -1, -1, 1, 1, 1};
  for (float step : steps) {
    scale.y += step * kBreathStep;
    if (body) body->SetLocalScale(scale);
    co_await wait;
  }
  // The next round starts from the scale this one left; the chain ends when the body is gone.
  if (body) StartCoroutine(BodyAnim(), "BodyAnim");
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::M_VehicleController);
