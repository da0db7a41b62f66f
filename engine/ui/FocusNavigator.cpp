/*
 * Each frame picks the panel in front, reads the input once and hands both to FocusNavigation,
 * which moves the focus and clicks.
 */
#include "engine/ui/FocusNavigator.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void FocusNavigator::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("root", root);
  v.Field("panels", panels);
  v.Field("focusFrameName", focusFrameName);
  v.Field("backButtonNames", backButtonNames);
}

GameObject* FocusNavigator::FrontPanel() const {
  // A non-empty list decides alone: when none of its panels is shown the answer is null, and root
  // is not tried.
  if (!panels.empty()) {
    for (const Ref<GameObject>& panel : panels)
      if (panel && panel->activeInHierarchy()) return panel.get();
    return nullptr;
  }
  GameObject* parent = root ? root.get() : gameObject();
  if (!parent || !parent->activeInHierarchy()) return nullptr;
  const auto& children = parent->transform()->children();
  // Runs backwards because later children are drawn over earlier ones.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->gameObject()->activeInHierarchy()) return (*it)->gameObject();
  return nullptr;
}

void FocusNavigator::Update() {
  // Copied on every update, so a change to either field takes effect at the next one.
  navigation_.focusFrameName = focusFrameName;
  navigation_.backButtonNames = backButtonNames;
  navigation_.Step(FrontPanel(), FocusInput::Read(stickHeld_));
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::FocusNavigator);
