#pragma once
// A control that runs its bindings when clicked: pressed and released on the button by the same
// pointer while interactable. Press and release are also delivered to every other pointer
// handler on the button's object (hold-to-ride buttons listen to those).
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"

namespace spokes {

class Button : public Selectable, public IPointerClickHandler {
  SPOKES_COMPONENT(Button)

 public:
  std::vector<UiBinding> onClick;  // from the scene file, run in order

  void Fields(FieldVisitor& v) override;

  // A call made in code after the scene's bindings on every click.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

  void OnPointerClick(const PointerEventData& e) override;
  void Click();  // what a click does, when interactable

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace spokes
