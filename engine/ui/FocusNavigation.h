#pragma once
// Moving a visible focus among the controls of one panel with keys or a controller, so every
// screen a finger works also works without a touch screen. The controls are the panel's active,
// interactable buttons and sliders in hierarchy order; the focused one shows its child named
// `focusFrameName`. Arrows, the d-pad and the left stick move to the nearest control in that
// direction (or, when there is none, to the next or previous one, wrapping round); Tab and
// Shift+Tab step through them in order; left and right move a focused slider by a tenth of its
// range; Enter or A presses the focused button; Esc or B presses the panel's back button.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/ControllerTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"

namespace spokes {

// What the player asked of the focus this frame.
struct FocusInput {
  ControllerDirection move = ControllerDirection::None;  // arrow, d-pad or stick pushed
  int step = 0;                                          // Tab +1, Shift+Tab -1
  bool press = false;                                    // Enter, controller A
  bool back = false;                                     // Esc, controller B

  // Reads the keyboard and controllers. `stickHeld` carries the stick's direction from the last
  // frame, so that holding the stick moves once, not every frame.
  static FocusInput Read(ControllerDirection& stickHeld);
};

class FocusNavigation {
 public:
  std::string focusFrameName = "Focus";
  // Names of buttons besides "Back..." and "Close..." that Esc presses (a dialog's "No").
  std::vector<std::string> backButtonNames;

  // One frame on the panel in front (nullptr: none takes the focus).
  void Step(GameObject* panel, const FocusInput& input);

  // The panel's controls that can take the focus, in hierarchy order.
  static std::vector<Selectable*> Controls(GameObject* panel);
  // The focused control of the panel now in front (the first one until the player moves).
  Selectable* focused() const;
  // The button that Esc presses on `panel`: the first control named "Back..." or "Close..." or
  // one of backButtonNames; nullptr when it has none.
  Button* BackButton(GameObject* panel) const;

 private:
  void Enter(GameObject* panel);
  void Move(const std::vector<Selectable*>& controls, ControllerDirection direction);
  void StepBy(const std::vector<Selectable*>& controls, int step);
  void ShowFrames(GameObject* panel) const;
  void HideFrames(GameObject* panel) const;
  bool IsBackButton(const GameObject& go) const;

  Ref<GameObject> panel_;
  Ref<Selectable> focus_;
  // The last focus of each panel seen, so coming back to a panel finds the control left.
  std::vector<std::pair<Ref<GameObject>, Ref<Selectable>>> remembered_;
};

}  // namespace spokes
