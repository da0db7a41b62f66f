/*
 * Turns pointer events into a held value: a press copies direction into buttonPressed and a
 * release zeroes it, so changing direction during a press shows only at the next press.
 */
#include "riding/MobileButtonHandler.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void MobileButtonHandler::OnPointerDown(const PointerEventData&) {
  buttonPressed = direction;
}

void MobileButtonHandler::OnPointerUp(const PointerEventData&) {
  buttonPressed = 0;
}

void MobileButtonHandler::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("direction", direction);
  v.Field("buttonPressed", buttonPressed);
}

SPOKES_REGISTER_COMPONENT(MobileButtonHandler);

}  // namespace spokes
