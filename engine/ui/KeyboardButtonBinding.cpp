/*
 * Reduces the keys and the controller direction to one held state each frame and sends pointer
 * events only when that state changes. Being disabled while held sends the release that Update
 * could no longer send.
 */
#include "engine/ui/KeyboardButtonBinding.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace spokes {

void KeyboardButtonBinding::Update() {
  const bool now =
      std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKey(k); }) ||
      (controllerDirection != ControllerDirection::None &&
       Input::GetControllerDirection(controllerDirection));
  // Overlapping keys make one hold: pressing a second key, or letting go of one of two, sends
  // nothing.
  if (now == held_) return;
  held_ = now;
  Send(now);
}

void KeyboardButtonBinding::OnDisable() {
  if (!held_) return;
  // Cleared before sending, so held() is already false when the up handlers run.
  held_ = false;
  Send(false);
}

void KeyboardButtonBinding::Send(bool down) {
  GameObject* go = gameObject();
  if (!go) return;
  PointerEventData e;
  e.pointerId = kPointerId;
  // This loop makes no enabled check, so the release from OnDisable can reach handlers on an
  // object being hidden.
  for (Component* c : go->GetComponents<Component>()) {
    if (down) {
      if (auto* h = dynamic_cast<IPointerDownHandler*>(c))
        RunHook(c, "OnPointerDown", [&] { h->OnPointerDown(e); });
    } else if (auto* h = dynamic_cast<IPointerUpHandler*>(c)) {
      RunHook(c, "OnPointerUp", [&] { h->OnPointerUp(e); });
    }
  }
}

void KeyboardButtonBinding::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("keys", keys);
  v.Field("controllerDirection", controllerDirection);
}

SPOKES_REGISTER_COMPONENT(KeyboardButtonBinding);

}  // namespace spokes
