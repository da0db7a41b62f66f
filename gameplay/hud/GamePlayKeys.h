#pragma once
// Keyboard and controller on the gameplay screen, so everything a finger does works without a
// touch screen: Esc or the controller's Start pauses and resumes, Enter or A presses the focused
// button of the panel in front (the arrows or the d-pad move the focus, shown by the button's
// child named `focusFrameName`), R resets to the last checkpoint. A ride in progress pauses when
// the window loses focus.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"

namespace spokes {

class GameManager;

class GamePlayKeys : public Behaviour {
  SPOKES_COMPONENT(GamePlayKeys)
 public:
  Ref<GameManager> manager;
  std::string focusFrameName = "Focus";

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

  // The window's focus event: losing the focus pauses a ride in progress.
  void OnFocusChanged(bool focused);

  // The panel whose buttons take Enter now (the front one), or nullptr.
  GameObject* FrontPanel() const;
  // Its buttons that can be pressed, in hierarchy order; the focused one is focusedButton().
  std::vector<Button*> PanelButtons() const;
  Button* focusedButton() const;

 private:
  bool Riding() const;  // the gameplay panel is up and the ride has not ended
  void TogglePause();

  FocusNavigation navigation_;
  ControllerDirection stickHeld_ = ControllerDirection::None;
};

}  // namespace spokes
