#pragma once
// VehicleOffer: a kit vehicle parked in a level for the player to take. It puts the vehicle
// template at its own place when the ride starts; E (or the controller's Y) swaps the player
// from the bicycle onto the vehicle when the bicycle stands within `reach` of it, and back again
// (the bicycle reappears beside the vehicle). While the vehicle is ridden, the bicycle is put
// away, the chase camera follows the vehicle, and the four riding buttons (or the up and down
// keys) drive it through M_VehicleController's hooks; its own keys steer it as ever.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "riding/BicycleController.h"
#include "riding/vehicle/M_VehicleController.h"

namespace spokes {

class VehicleOffer : public Behaviour {
  SPOKES_COMPONENT(VehicleOffer)
 public:
  Ref<GameObject> vehicle;  // the template
  float reach = 4;          // metres between the bicycle and the vehicle for a swap

  Ref<GameObject> parked;  // the vehicle's copy in the level
  Ref<M_VehicleController> controller;
  Ref<BicycleController> bicycle;  // the player's, found when first needed
  bool riding = false;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // The swap key's action: onto the vehicle when near it, back onto the bicycle when riding.
  void Swap();

 private:
  void Mount();
  void Dismount();
  void Drive();
  void Follow(Transform* target);

  int lastForward_ = 0, lastBack_ = 0, lastSteer_ = 0;
};

}  // namespace spokes
