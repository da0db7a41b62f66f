#pragma once
// Lets keys and a controller hold an on-screen button: placed on the button's object, it sends the
// object's pointer-down handlers a press when any of its keys (or the controller direction) goes
// down, and the pointer-up handlers a release when the last of them lets go. So the riding
// buttons work on a desktop without a touch screen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/ControllerTypes.h"
#include "engine/input/KeyCode.h"

namespace spokes {

class KeyboardButtonBinding : public Behaviour {
  SPOKES_COMPONENT(KeyboardButtonBinding)
 public:
  static constexpr int kPointerId = -2;  // pointer id of the events it sends (mouse is -1)

  std::vector<KeyCode> keys;
  ControllerDirection controllerDirection = ControllerDirection::None;

  bool held() const { return held_; }

  void Update() override;
  void OnDisable() override;  // a button held by keys is released, never left held
  void Fields(FieldVisitor& v) override;

 private:
  void Send(bool down);
  bool held_ = false;
};

}  // namespace spokes
