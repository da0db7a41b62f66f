/*
 * Spawns a drivable vehicle from a template and lets the player trade places with it. Start makes
 * the copy and looks up its controller; Update does nothing until both exist, then handles the
 * swap key before driving, so a swap takes effect within the same frame. Mounting and dismounting
 * change the riding flag, the bicycle's active state and the camera target together, and Drive
 * sends a control only when it differs from the last value sent.
 */
#include "riding/vehicle/VehicleOffer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/scene/Instantiate.h"
#include "riding/camera/BicycleCamera.h"

namespace spokes {
namespace {

int Held(const Ref<MobileButtonHandler>& button) {
  return button && button->buttonPressed != 0 ? 1 : 0;
}

}  // namespace

void VehicleOffer::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("vehicle", vehicle);
  v.Field("reach", reach);
}

void VehicleOffer::Start() {
  if (!vehicle) {
    Log::Error("VehicleOffer on '{}': field 'vehicle': no vehicle template", gameObject()->name);
    return;
  }
  GameObject* copy = Instantiate(vehicle.get(), transform()->position(), transform()->rotation());
  if (!copy) return;  // Instantiate has said why
  parked = copy;
  controller = copy->GetComponent<M_VehicleController>();
  if (!controller)
    Log::Error("VehicleOffer on '{}': the vehicle '{}' has no M_VehicleController",
               gameObject()->name, copy->name);
}

void VehicleOffer::Update() {
  if (!parked || !controller) return;
  if (Input::GetKeyDown(KeyCode::E) || Input::GetControllerButtonDown(ControllerButton::Y)) Swap();
  if (riding) Drive();
}

void VehicleOffer::Swap() {
  if (!bicycle) bicycle = FindObjectOfType<BicycleController>();
  if (!bicycle || !parked) return;
  if (riding) {
    Dismount();
    return;
  }
  const Vector3 gap = bicycle->transform()->position() - parked->transform()->position();
  // The gap is measured in three dimensions, so height counts too: at the default reach of 4, a
  // bicycle 3 m away and 3 m lower is about 4.24 m off and is refused.
  if (glm::length(gap) <= reach) Mount();
}

void VehicleOffer::Mount() {
  riding = true;
  // Zero stands for no input, so a button already held during the swap counts as a change and is
  // sent by the Drive later in this Update.
  lastForward_ = lastBack_ = lastSteer_ = 0;
  bicycle->gameObject()->SetActive(false);
  Follow(parked->transform());
}

void VehicleOffer::Dismount() {
  riding = false;
  // Drive no longer runs once riding is false, so the zeros must be sent here; otherwise the last
  // values sent would be the last the controller hears.
  controller->CarAccelForward(0);
  controller->CarAccelBack(0);
  controller->CarSteer(0);
  Transform* quad = parked->transform();
  const float heading = quad->eulerAngles().y;
  bicycle->gameObject()->SetActive(true);
  // Minus right puts the bicycle 1.6 m to the vehicle's left. Only the heading is handed over, not
  // the vehicle's pitch or roll.
  bicycle->PlaceAt(quad->position() - quad->right() * 1.6f, heading);
  Follow(bicycle->transform());
}

void VehicleOffer::Follow(Transform* target) {
  if (BicycleCamera* camera = FindObjectOfType<BicycleCamera>()) camera->target = target;
}

void VehicleOffer::Drive() {
  // The bicycle's riding buttons, or the up and down keys; a change is passed on once, so the
  // vehicle's own steering keys are not overridden while no button is held.
  const MobileControls& buttons = bicycle->mobileControls;
  const int forward =
      Held(buttons.forward) | (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W));
  const int back =
      Held(buttons.backward) | (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S));
  // Left and right held together cancel to 0.
  const int steer = Held(buttons.right) - Held(buttons.left);
  if (forward != lastForward_) controller->CarAccelForward(static_cast<float>(forward));
  if (back != lastBack_) controller->CarAccelBack(static_cast<float>(back));
  if (steer != lastSteer_) controller->CarSteer(static_cast<float>(steer));
  lastForward_ = forward;
  lastBack_ = back;
  lastSteer_ = steer;
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::VehicleOffer);
