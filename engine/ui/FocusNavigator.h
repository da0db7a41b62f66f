#pragma once
// Keyboard and controller focus for a whole screen of panels: each frame it finds the panel in
// front and lets FocusNavigation move the focus, press and go back there. The panel in front is
// the first shown of `panels` when that list is given (front first), or else the last active
// child of `root` (the one drawn over the others; the navigator's own object when unset). A panel
// in front without controls (a loading screen) takes the focus from those beneath it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/FocusNavigation.h"

namespace spokes {

class FocusNavigator : public Behaviour {
  SPOKES_COMPONENT(FocusNavigator)
 public:
  Ref<GameObject> root;
  std::vector<Ref<GameObject>> panels;
  std::string focusFrameName = "Focus";
  std::vector<std::string> backButtonNames;

  void Update() override;
  void Fields(FieldVisitor& v) override;

  GameObject* FrontPanel() const;
  Selectable* focused() const { return navigation_.focused(); }
  const FocusNavigation& navigation() const { return navigation_; }

 private:
  FocusNavigation navigation_;
  ControllerDirection stickHeld_ = ControllerDirection::None;
};

}  // namespace spokes
