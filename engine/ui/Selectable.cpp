/*
 * Tracks which pointers hold a control and turns that, with the interactable switch, into a tint.
 * Presses count only while the control is interactable, but releases are always accepted, since
 * erasing an unknown id does nothing.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Selectable);

void Selectable::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("interactable", interactable);
  v.Field("targetGraphic", targetGraphic);
  v.Field("normalColor", normalColor);
  v.Field("pressedColor", pressedColor);
  v.Field("disabledColor", disabledColor);
}

Graphic* Selectable::tintTarget() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::RefreshTint() {
  Graphic* g = tintTarget();
  if (!g) return;
  // Disabled wins over pressed, so a control switched off while held shows disabledColor.
  if (!interactable)
    g->SetTint(disabledColor);
  else if (isPressed())
    g->SetTint(pressedColor);
  else
    g->SetTint(normalColor);
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  if (IsInteractable()) pressedBy_.insert(e.pointerId);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  pressedBy_.erase(e.pointerId);
}

void Selectable::OnDisable() {
  // A release may not arrive while disabled; stale ids would leave isPressed() true.
  pressedBy_.clear();
}

}  // namespace spokes
