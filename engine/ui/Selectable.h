#pragma once
// Base of the controls a player presses (buttons, sliders): the interactable switch and the
// colour tint of the control's picture for its normal, pressed and disabled states.
#include <set>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace spokes {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static constexpr const char* kTypeName = "Selectable";
  const char* TypeName() const override { return kTypeName; }

  bool interactable = true;    // false: presses and clicks are ignored (the control still
                               // blocks touches to what lies behind it)
  Ref<Graphic> targetGraphic;  // tinted by state; unset: the graphic on the same object
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Fields(FieldVisitor& v) override;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const { return !pressedBy_.empty(); }  // some pointer holds it down
  // Sets the target graphic's tint for the current state (the UI does this before drawing).
  void RefreshTint();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 protected:
  Graphic* tintTarget() const;

 private:
  std::set<int> pressedBy_;  // pointer ids holding the control
};

}  // namespace spokes
