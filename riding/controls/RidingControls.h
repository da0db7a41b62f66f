#pragma once
// The riding buttons as the player's settings and hands want them: sized by "ButtonSize" and
// faded by "ButtonOpacity"; hidden while a game controller is being used and back at the next
// touch or click; and, in the tilt and wheel control schemes, the right and left buttons give
// way to the tilt sensor or the on-screen wheel, which then hold those buttons for the bicycle.
// Without a tilt sensor the tilt scheme keeps the buttons and says so.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "riding/MobileButtonHandler.h"
#include "riding/controls/ControlScheme.h"
#include "riding/controls/SteeringWheel.h"

namespace spokes {

class BicycleController;
class Graphic;

class RidingControls : public Behaviour {
  SPOKES_COMPONENT(RidingControls)
 public:
  static constexpr const char* kNoTiltText = "No tilt sensor: steer with the buttons";

  Ref<MobileButtonHandler> forward, backward, right, left;
  Ref<SteeringWheel> wheel;  // shown in the wheel scheme
  Ref<Text> tiltNote;        // shown in the tilt scheme when there is no sensor

  ControlScheme scheme() const { return scheme_; }
  // The scheme actually steering now: tilt falls back to the buttons without a sensor.
  ControlScheme activeScheme() const;
  bool buttonsHidden() const { return hiddenForController_; }
  float steerTarget() const { return steerTarget_; }  // -1..1 from tilt or wheel

  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

 private:
  struct Look {
    Ref<Graphic> graphic;
    float alpha;  // as authored, before the opacity setting
  };
  std::vector<MobileButtonHandler*> buttons() const;
  void CollectLooks();
  void TrackHands();  // controller in use or touch/mouse
  void ApplyLook();
  void Steer();
  BicycleController* bicycle();

  ControlScheme scheme_ = ControlScheme::Buttons;
  float opacity_ = 1;
  float size_ = 1;
  bool hiddenForController_ = false;
  float steerTarget_ = 0;
  int drivenSide_ = 0;  // the button this component holds: 1 right, -1 left, 0 none
  std::vector<std::pair<Ref<MobileButtonHandler>, std::vector<Look>>> looks_;
  Ref<BicycleController> bicycle_;
};

}  // namespace spokes
