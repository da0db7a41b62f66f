#pragma once
// BicycleAutopilot: the DrivingControls of the player's own bicycle. It drives by pressing the
// four on-screen riding buttons the bicycle reads (pointers through the UI, as a thumb would), so
// whatever it manages a player can manage too: forward for throttle, backward for the brake, and
// right or left pressed and let go so that the bicycle's steering settles where the driver asks.
// It presses only buttons that are on the screen.
#include "engine/core/Component.h"
#include "riding/DrivingControls.h"

namespace spokes {

class BicycleController;

class BicycleAutopilot : public Behaviour, public DrivingControls {
  SPOKES_COMPONENT(BicycleAutopilot)
 public:
  void SetDriving(float throttle, float brake, float steer) override;
  Vector3 DrivingPosition() const override;
  Vector3 DrivingForward() const override;
  float DrivingSpeed() const override;
  bool DrivingUpright() const override;
  void RecoverTo(const Vector3& position, const Vector3& forward) override;

  void Update() override;  // holds and lets go of the buttons for what the driver asked
  void OnDisable() override;

  unsigned held() const { return held_; }  // the riding buttons held now (kRide* bits)

 private:
  BicycleController* Bicycle() const;
  void Hold(unsigned wanted);

  float throttle_ = 0, brake_ = 0, steer_ = 0;
  unsigned held_ = 0;
};

}  // namespace spokes
