#include "engine/ui/Button.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Button);

void Button::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("onClick", onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
  Click();
}

void Button::Click() {
  if (!IsInteractable()) return;
  const std::string owner = "Button '" + gameObject()->name + "'";
  // Copies: a binding may change the button's own bindings or listeners (or hide it).
  const std::vector<UiBinding> bindings = onClick;
  for (const UiBinding& b : bindings) b.Invoke(owner);
  const auto listeners = listeners_;
  for (const auto& listener : listeners) RunHook(this, "onClick", listener);
}

}  // namespace spokes
